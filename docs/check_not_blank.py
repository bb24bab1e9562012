#!/usr/bin/env python3
"""Fails unless the PNG shows a drawing in its view area: enough dark pixels,
spread over enough rows and columns of the middle of the picture (the menu,
toolbar and status bar along the edges do not count).

usage: check_not_blank.py PICTURE.png [ROWS]

ROWS (default 4): the drawing must cover at least 1/ROWS of the rows; a
side view of a long, flat body covers a narrow band of them.
"""
import struct
import sys
import zlib


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit(f"{path}: not a PNG file")
    pos, idat, head = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            head = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = head
    channels = {2: 3, 6: 4, 0: 1, 4: 2}.get(colour)
    if depth != 8 or channels is None or interlace:
        raise SystemExit(f"{path}: PNG form not handled (depth {depth}, colour {colour})")
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        kind, cur = line[0], bytearray(line[1:])
        for x in range(stride):
            a = cur[x - channels] if x >= channels else 0
            b = prev[x]
            c = prev[x - channels] if x >= channels else 0
            if kind == 1:
                cur[x] = (cur[x] + a) & 255
            elif kind == 2:
                cur[x] = (cur[x] + b) & 255
            elif kind == 3:
                cur[x] = (cur[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                cur[x] = (cur[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(cur)
        prev = cur
    return width, height, channels, rows


def main():
    width, height, channels, rows = read_png(sys.argv[1])
    dark, dark_rows, dark_cols = 0, set(), set()
    for y in range(height // 8, height - height // 8):
        row = rows[y]
        for x in range(width // 8, width - width // 8):
            r, g, b = row[x * channels:x * channels + 3] if channels >= 3 else (row[x * channels],) * 3
            if r + g + b < 3 * 128:
                dark += 1
                dark_rows.add(y)
                dark_cols.add(x)
    print(f"{width}x{height}: {dark} dark pixels over {len(dark_rows)} rows and {len(dark_cols)} columns")
    rows_part = int(sys.argv[2]) if len(sys.argv) > 2 else 4
    if dark < 2000 or len(dark_rows) < height // rows_part or len(dark_cols) < width // 4:
        raise SystemExit("the picture is blank or nearly so")


if __name__ == "__main__":
    main()
