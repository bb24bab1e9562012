#!/usr/bin/env python3
"""Checks the DXF of the README's first steps on the demo set against the
demo's own geometry, computed here from the lines of its body files.

usage: check_demo_sections.py FILE.dxf

The drawing (read with ezdxf) must hold 20 sections at FS 10 to 295 in steps
of 15, fore to aft, each one loop from its bottom point round to it again.
Every vertex, and the middle of every edge, must lie on the section of the
fuselage or of the canopy at that station, and inside neither; the loop must
not cross itself and must reach the top and the sides of both parts.

The parts are evaluated here apart from the program: a conic segment from F
to E with corner T and K factor K is the rational quadratic curve of weight
w = rho / (1 - rho), rho = 2K - 1, through the shoulder point
M + (2K - 1)(T - M); a section of a Bottom body is its lower conic from
(POS, BW) by (POS + MB, BW) to (POS + MB, WW) with K = BK and its upper conic
from (POS + MB, WW) by (POS + MB, TW) to (POS, TW) with K = TK.
"""
import math
import sys

try:
    import ezdxf
except ImportError as exc:
    print(f"ezdxf is not installed: {exc}")
    sys.exit(1)

K0 = 0.7071  # the K factor of the rounded ends, as the files write it
CIRCLE = 0.70710678118654757


def rounded(x0, x1, x2, x3, nose, mid, tail, tail_corner):
    """A line as the demo's files give it: a rounded fore end, a level middle
    and a closing aft end, as (fore end, corner, aft end, K) segments."""
    return [((x0, nose), (x0, mid), (x1, mid), K0),
            ((x1, mid), None, (x2, mid), 0),
            ((x2, mid), (tail_corner, mid), (x3, tail), 0.6)]


def straight(x0, x1, v0, v1):
    return [((x0, v0), None, (x1, v1), 0)]


# The lines of FUSELAGE.LFT and CANOPY.LFT: BW, WW, TW, MB, BK, TK, POS.
FUSELAGE = [rounded(0, 60, 200, 300, 0, -12, 2, 260), straight(0, 300, 0, 4),
            rounded(0, 70, 220, 300, 0, 14, 6, 270), rounded(0, 60, 210, 300, 0, 12, 2, 260),
            straight(0, 300, CIRCLE, CIRCLE), straight(0, 300, CIRCLE, CIRCLE), straight(0, 300, 0, 0)]
CANOPY = [rounded(50, 70, 130, 150, 10, 6, 10, 140), straight(50, 150, 10, 10),
          rounded(50, 80, 110, 150, 10, 20, 10, 135), rounded(50, 75, 115, 150, 0, 8, 0, 135),
          straight(50, 150, CIRCLE, CIRCLE), straight(50, 150, CIRCLE, CIRCLE), straight(50, 150, 0, 0)]


def conic_point(f, t, e, k, s):
    rho = 2 * k - 1
    w = rho / (1 - rho)
    a, b, c = (1 - s) ** 2, 2 * w * s * (1 - s), s * s
    d = a + b + c
    return ((a * f[0] + b * t[0] + c * e[0]) / d, (a * f[1] + b * t[1] + c * e[1]) / d)


def line_value(line, x):
    for f, t, e, k in line:
        if f[0] <= x <= e[0]:
            if t is None or k == 0:
                return f[1] + (e[1] - f[1]) * (x - f[0]) / (e[0] - f[0])
            lo, hi = 0.0, 1.0  # x grows along these segments
            for _ in range(80):
                mid = (lo + hi) / 2
                if conic_point(f, t, e, k, mid)[0] < x:
                    lo = mid
                else:
                    hi = mid
            return conic_point(f, t, e, k, lo)[1]
    return None


def section(body, x):
    """The closed ring (BL, WL) of the body's section at FS x, or None."""
    if not body[0][0][0][0] < x < body[0][-1][2][0]:
        return None
    bw, ww, tw, mb, bk, tk, pos = (line_value(line, x) for line in body)
    n = 150
    lower = [conic_point((pos, bw), (pos + mb, bw), (pos + mb, ww), bk, i / n) for i in range(n + 1)]
    upper = [conic_point((pos + mb, ww), (pos + mb, tw), (pos, tw), tk, i / n) for i in range(1, n + 1)]
    starboard = lower + upper
    port = [(2 * pos - y, z) for y, z in reversed(starboard[1:-1])]
    return starboard + port


def distance(p, ring):
    best = math.inf
    for i in range(len(ring)):
        a, b = ring[i], ring[(i + 1) % len(ring)]
        dx, dy = b[0] - a[0], b[1] - a[1]
        l2 = dx * dx + dy * dy
        t = 0.0 if l2 == 0 else max(0.0, min(1.0, ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / l2))
        best = min(best, math.hypot(p[0] - a[0] - t * dx, p[1] - a[1] - t * dy))
    return best


def inside(p, ring):
    result = False
    j = len(ring) - 1
    for i in range(len(ring)):
        (xi, yi), (xj, yj) = ring[i], ring[j]
        if (yi > p[1]) != (yj > p[1]) and p[0] < xj + (p[1] - yj) * (xi - xj) / (yi - yj):
            result = not result
        j = i
    return result


def crossings(loop):
    def side(o, a, b):
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])
    n, count = len(loop), 0
    for i in range(n - 1):
        for j in range(i + 2, n - 1):
            a, b, c, d = loop[i], loop[i + 1], loop[j], loop[j + 1]
            if max(a[0], b[0]) < min(c[0], d[0]) or max(c[0], d[0]) < min(a[0], b[0]) or \
               max(a[1], b[1]) < min(c[1], d[1]) or max(c[1], d[1]) < min(a[1], b[1]):
                continue
            d1, d2, d3, d4 = side(c, d, a), side(c, d, b), side(a, b, c), side(a, b, d)
            if d1 * d2 < 0 and d3 * d4 < 0:
                count += 1
    return count


def main():
    path = sys.argv[1]
    doc = ezdxf.readfile(path)
    polylines = [e for e in doc.modelspace() if e.dxftype() == "POLYLINE"]
    failures = []
    if len(polylines) != 20:
        failures.append(f"{len(polylines)} sections, expected 20")
    tol_point, tol_edge = 0.005, 0.25  # the edge: half the Increment the scenario traces at
    for i, entity in enumerate(polylines[:20]):
        fs = 10 + 15 * i
        verts = [v.dxf.location for v in entity.vertices]
        if any(abs(v[0] - fs) > 1e-9 for v in verts):
            failures.append(f"section {i}: not all at FS {fs}")
        loop = [(v[1], v[2]) for v in verts]
        if loop[0] != loop[-1]:
            failures.append(f"FS {fs}: the loop does not end where it starts")
        own = [r for r in (section(FUSELAGE, fs), section(CANOPY, fs)) if r]
        strays, buried = 0, 0
        for k in range(len(loop) - 1):
            p, q = loop[k], loop[k + 1]
            for at, tol in ((p, tol_point), (((p[0] + q[0]) / 2, (p[1] + q[1]) / 2), tol_edge)):
                near = [distance(at, r) for r in own]
                if min(near) > tol:
                    strays += 1
                if any(d > tol and inside(at, r) for d, r in zip(near, own)):
                    buried += 1
        if strays or buried:
            failures.append(f"FS {fs}: {strays} points or edges off both parts, {buried} inside one")
        if crossings(loop):
            failures.append(f"FS {fs}: the loop crosses itself")
        top = max(z for r in own for _, z in r)
        wide = max(y for r in own for y, _ in r)
        # The waterline steps may pass a little below the widest point.
        if abs(max(z for _, z in loop) - top) > tol_point or abs(max(y for y, _ in loop) - wide) > tol_edge \
                or abs(min(y for y, _ in loop) + wide) > tol_edge:
            failures.append(f"FS {fs}: the loop misses the top or the sides of the parts")
    for f in failures:
        print(f"{path}: {f}")
    if not failures:
        print(f"{path}: 20 sections on the outer outline of fuselage and canopy")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
