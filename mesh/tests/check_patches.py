"""Reads patch files as a panel code does and checks every patch's grid.

usage: check_patches.py [--folded FILE]... FILE...

Each FILE is a patch file (namelist form 2 or fixed-column form 19) or a
panel-code input file holding patches among its other records. For every
patch:
  - every section has the point count of the first;
  - no section folds: no section turns back against the section before it
    (its stretch between two points running the other way to the same
    stretch of that section; a stretch shrunk to a point, as in a section
    that is one point, has no direction). A sharp angle between panels, a
    ridge or a cone's rim, is no fold;
and between the patches of one file:
  - two patch sides that run between the same two corners along one curve
    (each point within 0.02 of the other side) leave no gap, and when they
    have one point count they have the same points, one way or the other.
A file given with --folded is one whose folds the program says when it
writes it: it must have one, and its folds are no fault.
Prints each fault found; exits 1 when there is one.
"""
import math
import re
import sys

NUMBER = re.compile(r"[-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?")


def numbers(line):
    return [float(x) for x in NUMBER.findall(line)]


def read_patches(path):
    """The patches of a file: a list of (name, [section, ...]), a section a
    list of (x, y, z)."""
    with open(path, encoding="latin-1") as f:
        lines = f.read().splitlines()
    patches = []
    fixed = not any("&PATCH1" in line for line in lines)
    i = 0
    if fixed:
        # Form 19: a patch card (five integers, the name from column 21),
        # section cards of ten fields ending in INMODE 4, rows of three
        # numbers, and a three-field break card (TNODE 3 ends the section).
        # A wake card (four integers and a name) ends the patches.
        section = None
        in_patch = False
        for line in lines:
            v = numbers(line)
            if len(v) == 10 and in_patch:
                section = []
                patches[-1][1].append(section)
            elif len(v) == 3 and line[:30].strip() == "":
                section = None
            elif len(v) == 3 and section is not None:
                section.append(tuple(v))
            elif len(numbers(line[:20])) in (4, 5) and re.match(r"^[\s\d-]{20}", line) and not numbers(line[20:]):
                in_patch = len(numbers(line[:20])) == 5
                if in_patch:
                    patches.append((line[20:].strip(), []))
                section = None
        return patches
    section = None
    in_patch = False
    while i < len(lines):
        line = lines[i]
        head = line.strip()
        if head.startswith("&PATCH1"):
            name = lines[i + 1].strip() if i + 1 < len(lines) else ""
            patches.append((name, []))
            in_patch = True
            section = None
            i += 2
            continue
        if head.startswith("&SECT1") and in_patch:
            section = []
            patches[-1][1].append(section)
            while i < len(lines) and "&END" not in lines[i]:
                i += 1
            i += 1
            continue
        if head.startswith("&BPNODE"):
            # TNODE 3 ends the section; TNODE 1 breaks it and it goes on.
            if "TNODE=3" in head.replace(" ", ""):
                section = None
            i += 1
            continue
        if head.startswith("&"):
            # Any other record (a wake, the run's records) ends the patches'
            # sections; a patch the panel code makes (&PATCH2) has none.
            in_patch = False
            section = None
            while i < len(lines) and "&END" not in lines[i]:
                i += 1
            i += 1
            continue
        v = numbers(line)
        if section is not None and len(v) == 3:
            section.append(tuple(v))
        i += 1
    return patches


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def norm(a):
    return math.sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2])


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def stretch(sections, k, j, tol):
    """Stretch j of section k (None when there is no such section or the
    stretch is not longer than tol)."""
    if k < 0 or k >= len(sections):
        return None
    s = sub(sections[k][j + 1], sections[k][j])
    return s if norm(s) > tol else None


def against(u, v, tol):
    """Two stretches that run opposite ways: each goes back along the
    other by more than tol."""
    return dot(u, v) < -tol * max(norm(u), norm(v))


def folded_stretches(sections, tol):
    """(section, stretch) of every stretch where a section turns back
    against the section before it."""
    out = []
    for k in range(1, len(sections)):
        for j in range(len(sections[k]) - 1):
            u, v = stretch(sections, k, j, tol), stretch(sections, k - 1, j, tol)
            if u is not None and v is not None and against(u, v, tol):
                out.append((k, j))
    return out


def close(p, q, tol):
    return all(abs(a - b) <= tol for a, b in zip(p, q))


def distance_to_line(p, line):
    best = math.inf
    for a, b in zip(line, line[1:]):
        ab, ap = sub(b, a), sub(p, a)
        length2 = ab[0] ** 2 + ab[1] ** 2 + ab[2] ** 2
        t = 0.0 if length2 == 0 else max(0.0, min(1.0, (ap[0] * ab[0] + ap[1] * ab[1] + ap[2] * ab[2]) / length2))
        q = (a[0] + t * ab[0], a[1] + t * ab[1], a[2] + t * ab[2])
        best = min(best, norm(sub(p, q)))
    return best


def same_curve(a, b):
    """Two point lists along one curve: every point of each lies within 0.02
    (ten times the rounding of the printed points) of the other's polyline."""
    limit = 0.02
    return all(distance_to_line(p, b) <= limit for p in a) and all(distance_to_line(p, a) <= limit for p in b)


def sides(sections):
    """The four sides of a patch as point lists."""
    return [
        sections[0],
        sections[-1],
        [s[0] for s in sections],
        [s[-1] for s in sections],
    ]


def check(path, folded):
    faults = []
    found_folds = False
    patches = read_patches(path)
    if not patches:
        return [f"{path}: no patch"]
    tol = 2e-3
    for k, (name, sections) in enumerate(patches):
        label = f"{path}: patch {k + 1} ({name})"
        if not sections:
            continue  # made by the panel code (a tip patch)
        counts = sorted({len(s) for s in sections})
        if len(counts) > 1:
            faults.append(f"{label}: sections of {counts} points")
            continue
        folds = len(folded_stretches(sections, tol))
        if folds and path not in folded:
            faults.append(f"{label}: {folds} folded stretches")
        found_folds = found_folds or folds > 0
    if path in folded and not found_folds:
        faults.append(f"{path}: no folded section, where one is said")
    for a in range(len(patches)):
        for b in range(a + 1, len(patches)):
            sa, sb = patches[a][1], patches[b][1]
            if not sa or not sb or len({len(s) for s in sa}) > 1 or len({len(s) for s in sb}) > 1:
                continue
            for ea in sides(sa):
                for eb in sides(sb):
                    if close(ea[0], ea[-1], tol):
                        continue  # a side shrunk to a point
                    if close(ea[0], eb[-1], tol) and close(ea[-1], eb[0], tol):
                        eb = eb[::-1]
                    elif not (close(ea[0], eb[0], tol) and close(ea[-1], eb[-1], tol)):
                        continue
                    if len(ea) == len(eb) and all(close(p, q, tol) for p, q in zip(ea, eb)):
                        continue
                    if len(ea) == len(eb) and same_curve(ea, eb):
                        faults.append(
                            f"{path}: patches {a + 1} and {b + 1} share the edge from {ea[0]} to {ea[-1]} "
                            f"with points that differ")
                    elif not same_curve(ea, eb):
                        continue  # two sides between the same corners (a lens)
                    elif not (all(distance_to_line(p, eb) <= tol for p in ea) or
                              all(distance_to_line(p, ea) <= tol for p in eb)):
                        # Counts that differ (an adjustment band): the nodes
                        # of one side lie on the other.
                        faults.append(
                            f"{path}: patches {a + 1} and {b + 1} meet from {ea[0]} to {ea[-1]} "
                            f"with a gap between their {len(ea)} and {len(eb)} points")
    return faults


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    faults = []
    args = sys.argv[1:]
    folded = set()
    while "--folded" in args:
        k = args.index("--folded")
        folded.add(args[k + 1])
        del args[k:k + 2]
    for path in args:
        faults += check(path, folded)
    for f in faults:
        print(f)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
