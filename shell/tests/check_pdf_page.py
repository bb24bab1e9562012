#!/usr/bin/env python3
"""Fails unless every line drawn on the first page of the PDF lies on that
page: the points of every path, taken through the page's transformations,
fall inside its media box, and at least MIN_PATHS paths are drawn.

usage: check_pdf_page.py FILE.pdf MIN_PATHS

Reads what the Qt PDF writer produces: objects with Flate-compressed
content streams, the operators q, Q, cm, m, l, c, v, y, re.
"""
import re
import sys
import zlib


def objects(data):
    """Object number -> (dictionary text, stream bytes or None)."""
    out = {}
    for m in re.finditer(rb"(\d+) 0 obj(.*?)endobj", data, re.S):
        body = m.group(2)
        stream = None
        s = re.search(rb"stream\r?\n", body)
        if s:
            end = body.rfind(b"endstream")
            stream = body[s.end():end]
            head = body[:s.start()]
            if b"/FlateDecode" in head:
                stream = zlib.decompress(stream)
            body = head
        out[int(m.group(1))] = (body, stream)
    return out


def first_page(objs):
    for num, (body, _) in sorted(objs.items()):
        if re.search(rb"/Type\s*/Page\b", body):
            return body
    raise SystemExit("no page in the file")


def refs(text, key):
    m = re.search(key + rb"\s*(\[[^\]]*\]|\d+ 0 R)", text)
    if not m:
        return []
    return [int(n) for n in re.findall(rb"(\d+) 0 R", m.group(1))]


def media_box(page, objs):
    m = re.search(rb"/MediaBox\s*\[([^\]]*)\]", page)
    if not m:
        for parent in refs(page, rb"/Parent"):
            return media_box(objs[parent][0], objs)
        raise SystemExit("no media box")
    return [float(v) for v in m.group(1).split()]


def mul(a, b):
    """a then b, PDF row-vector matrices [a b c d e f]."""
    return [a[0] * b[0] + a[1] * b[2], a[0] * b[1] + a[1] * b[3],
            a[2] * b[0] + a[3] * b[2], a[2] * b[1] + a[3] * b[3],
            a[4] * b[0] + a[5] * b[2] + b[4], a[4] * b[1] + a[5] * b[3] + b[5]]


def main():
    path, min_paths = sys.argv[1], int(sys.argv[2])
    data = open(path, "rb").read()
    objs = objects(data)
    page = first_page(objs)
    x0, y0, x1, y1 = media_box(page, objs)
    content = b"".join(objs[n][1] or b"" for n in refs(page, rb"/Contents"))
    tokens = re.findall(rb"[-+]?\d*\.?\d+(?:[eE][-+]?\d+)?|/[^\s/\[\]()<>]+|[A-Za-z'\"*]+|\[|\]", content)
    ctm, stack, nums, paths, outside, points = [1, 0, 0, 1, 0, 0], [], [], 0, [], 0
    for t in tokens:
        try:
            nums.append(float(t))
            continue
        except ValueError:
            pass
        op = t.decode("latin-1")
        pts = []
        if op == "q":
            stack.append(ctm)
        elif op == "Q":
            ctm = stack.pop() if stack else ctm
        elif op == "cm" and len(nums) >= 6:
            ctm = mul(nums[-6:], ctm)
        elif op in ("m", "l") and len(nums) >= 2:
            pts = [nums[-2:]]
            paths += op == "m"
        elif op == "c" and len(nums) >= 6:
            pts = [nums[-6:-4], nums[-4:-2], nums[-2:]]
        elif op in ("v", "y") and len(nums) >= 4:
            pts = [nums[-4:-2], nums[-2:]]
        elif op == "re" and len(nums) >= 4:
            x, y, w, h = nums[-4:]
            pts = [[x, y], [x + w, y + h]]
        for px, py in pts:
            X = ctm[0] * px + ctm[2] * py + ctm[4]
            Y = ctm[1] * px + ctm[3] * py + ctm[5]
            points += 1
            if not (x0 - 0.5 <= X <= x1 + 0.5 and y0 - 0.5 <= Y <= y1 + 0.5):
                outside.append((round(X, 1), round(Y, 1)))
        nums = []
    print(f"{path}: page {x1 - x0:g} x {y1 - y0:g}, {paths} paths, {points} points, {len(outside)} outside")
    if outside:
        raise SystemExit(f"points off the page, e.g. {outside[:5]}")
    if paths < min_paths:
        raise SystemExit(f"only {paths} paths drawn, {min_paths} wanted")


if __name__ == "__main__":
    main()
