#!/usr/bin/env python3
"""Draws the lighting application's bulb (200 x 200 RGBA PNG, a white outline
on transparent ground) into ApplicationLighting/Lamp.png. The lamp's status
colour shows through the transparent inside. Run it again after a change:

    python3 scripts/make-lamp-image.py
"""
import math
import os
import struct
import zlib

SIZE = 200
LINE = 9


def on_outline(x, y):
    cx, cy, r = 100, 78, 58
    d = math.hypot(x - cx, y - cy)
    # The glass: a circle open at the bottom where the neck starts.
    if abs(d - r) <= LINE / 2 and not (y > cy + 40 and abs(x - cx) < 32):
        return True
    # The neck and the screw base.
    for top, half in ((118, 32), (150, 30), (166, 26), (182, 20)):
        if top - LINE / 2 <= y <= top + LINE / 2 and abs(x - cx) <= half:
            return True
    if 118 <= y <= 182 and (abs(abs(x - cx) - 31) <= LINE / 2) and y <= 150:
        return True
    return False


def main():
    rows = []
    for y in range(SIZE):
        row = bytearray([0])
        for x in range(SIZE):
            row += bytes((255, 255, 255, 255)) if on_outline(x + 0.5, y + 0.5) else bytes(4)
        rows.append(bytes(row))
    raw = zlib.compress(b"".join(rows), 9)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", raw) + chunk(b"IEND", b"")
    out = os.path.join(os.path.dirname(__file__), "..", "ApplicationLighting", "Lamp.png")
    with open(out, "wb") as f:
        f.write(png)


if __name__ == "__main__":
    main()
