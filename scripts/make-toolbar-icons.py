#!/usr/bin/env python3
"""Draws the Lua tab's tool bar icons (64 x 64 RGBA PNG) into qml/images.

Our own pictures, made of a few plain shapes. The tool bar tints some of them
(gray while disabled, green or red for state), which paints every opaque pixel
in one colour: details inside a shape are left transparent, never white, so a
tinted icon still reads. Run it again after changing a picture:

    python3 scripts/make-toolbar-icons.py
"""
import math
import os
import struct
import sys
import zlib

SIZE = 64
SAMPLES = 3  # per axis and pixel

BLUE = (30, 110, 220)
NAVY = (20, 40, 130)
GREEN = (20, 150, 60)
RED = (210, 40, 40)
YELLOW = (240, 180, 40)
GRAY = (90, 90, 90)
BROWN = (150, 100, 50)
ORANGE = (240, 130, 20)
CLEAR = None  # cuts a hole in what was drawn before


# ---------------------------------------------------------------- shapes
# Each shape is a function of a point (x, y) in pixel units, true inside.

def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def rrect(x0, y0, x1, y1, r):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r0, r1, a0=0.0, a1=360.0):
    """Ring between radii r0 and r1, from angle a0 to a1 (degrees, y down)."""
    def inside(x, y):
        d2 = (x - cx) ** 2 + (y - cy) ** 2
        if not (r0 * r0 <= d2 <= r1 * r1):
            return False
        a = math.degrees(math.atan2(y - cy, x - cx)) % 360.0
        lo, hi = a0 % 360.0, a1 % 360.0
        if a1 - a0 >= 360.0:
            return True
        return lo <= a <= hi if lo <= hi else (a >= lo or a <= hi)
    return inside


def segment(x0, y0, x1, y1, width):
    dx, dy = x1 - x0, y1 - y0
    length2 = dx * dx + dy * dy
    half2 = (width / 2.0) ** 2

    def inside(x, y):
        t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / length2))
        px, py = x0 + t * dx, y0 + t * dy
        return (x - px) ** 2 + (y - py) ** 2 <= half2
    return inside


def polygon(points):
    def inside(x, y):
        result = False
        j = len(points) - 1
        for i in range(len(points)):
            xi, yi = points[i]
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                result = not result
            j = i
        return result
    return inside


def ellipse(cx, cy, rx, ry):
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0


# ---------------------------------------------------------------- parts

def document(x0, y0, x1, y1, color):
    fold = 10
    outline = polygon([(x0, y0), (x1 - fold, y0), (x1, y0 + fold), (x1, y1), (x0, y1)])
    inner = polygon([(x0 + 4, y0 + 4), (x1 - fold - 2, y0 + 4), (x1 - 4, y0 + fold + 2), (x1 - 4, y1 - 4), (x0 + 4, y1 - 4)])
    return [(outline, color), (inner, CLEAR)]


def arrow_down(cx, top, bottom, color, width=12, head=26):
    return [(rect(cx - width / 2, top, cx + width / 2, bottom - head / 2), color),
            (polygon([(cx - head / 2 - 4, bottom - head / 2 - 2), (cx + head / 2 + 4, bottom - head / 2 - 2), (cx, bottom)]), color)]


def arrow_up(cx, top, bottom, color, width=12, head=26):
    return [(rect(cx - width / 2, top + head / 2, cx + width / 2, bottom), color),
            (polygon([(cx - head / 2 - 4, top + head / 2 + 2), (cx + head / 2 + 4, top + head / 2 + 2), (cx, top)]), color)]


def arrow_right(left, right, cy, color, width=10, head=22):
    return [(rect(left, cy - width / 2, right - head / 2, cy + width / 2), color),
            (polygon([(right - head / 2 - 2, cy - head / 2 - 3), (right - head / 2 - 2, cy + head / 2 + 3), (right, cy)]), color)]


def curved_arrow(mirror, color):
    # Three quarters of a ring with the head at its open end.
    shapes = [(ring(32, 36, 12, 21, 180, 360), color),
              (polygon([(4, 36), (26, 36), (15, 50)]), color)]
    if not mirror:
        return shapes
    return [((lambda f: lambda x, y: f(SIZE - x, y))(shape), c) for shape, c in shapes]


# ---------------------------------------------------------------- icons

def icons():
    return {
        "folder.png": [(rrect(6, 12, 30, 24, 3), YELLOW), (rrect(6, 18, 58, 54, 4), YELLOW),
                       (rect(10, 24, 54, 26), CLEAR)],
        "addBlue.png": [(circle(32, 32, 27), BLUE), (rect(28, 16, 36, 48), CLEAR), (rect(16, 28, 48, 36), CLEAR)],
        "deleteFile.png": document(10, 6, 48, 58, GRAY)
        + [(segment(30, 30, 56, 56, 8), RED), (segment(56, 30, 30, 56, 8), RED)],
        "backup.png": document(16, 4, 52, 46, GRAY)
        + arrow_down(32, 20, 62, GREEN, width=10, head=22),
        "openFile.png": [(rrect(4, 14, 26, 24, 3), YELLOW), (rrect(4, 20, 50, 56, 4), YELLOW),
                         (polygon([(14, 30), (62, 30), (52, 56), (4, 56)]), ORANGE)]
        + arrow_up(46, 2, 26, GREEN, width=8, head=16),
        "pointDevice.png": [(rrect(10, 18, 54, 50, 5), NAVY), (rrect(16, 24, 48, 44, 2), CLEAR),
                            (ring(32, 34, 5, 8), ORANGE), (segment(32, 4, 32, 16, 4), ORANGE),
                            (segment(44, 4, 40, 16, 4), ORANGE), (segment(20, 4, 24, 16, 4), ORANGE)],
        "DetectConnection.png": [(circle(32, 48, 6), BLUE), (ring(32, 48, 13, 18, 225, 315), BLUE),
                                 (ring(32, 48, 24, 29, 225, 315), BLUE), (ring(32, 48, 35, 40, 230, 310), BLUE)],
        "lua.png": [(circle(30, 34, 25), NAVY), (circle(37, 27, 8), CLEAR), (circle(55, 9, 7), NAVY)],
        "downloadAll.png": arrow_down(32, 4, 48, GREEN) + [(rect(8, 52, 56, 60), GREEN)],
        "stop.png": [(polygon([(22, 6), (42, 6), (58, 22), (58, 42), (42, 58), (22, 58), (6, 42), (6, 22)]), RED),
                     (rect(22, 22, 42, 42), CLEAR)],
        "restart.png": [(ring(32, 34, 16, 24, 300, 240 + 360), GREEN),
                        (polygon([(36, 2), (52, 16), (34, 24)]), GREEN)],
        "undo.png": curved_arrow(False, BLUE),
        "redo.png": curved_arrow(True, BLUE),
        "copy.png": document(18, 4, 56, 46, GRAY) + [(rect(8, 16, 46, 60), GRAY), (rect(12, 20, 42, 56), CLEAR),
                                                    (rect(17, 30, 37, 33), GRAY), (rect(17, 40, 37, 43), GRAY)],
        "cut.png": [(ring(18, 48, 6, 11), RED), (ring(46, 48, 6, 11), RED),
                    (segment(24, 40, 46, 6, 6), GRAY), (segment(40, 40, 18, 6, 6), GRAY)],
        "paste.png": [(rrect(8, 10, 50, 60, 4), BROWN), (rect(16, 20, 58, 58), CLEAR), (rect(20, 24, 56, 56), GRAY),
                      (rect(26, 34, 50, 37), CLEAR), (rect(26, 44, 50, 47), CLEAR), (rrect(18, 4, 40, 16, 3), GRAY)],
        "delete.png": [(rect(10, 10, 54, 16), GRAY), (rect(24, 4, 40, 10), GRAY),
                       (polygon([(14, 20), (50, 20), (46, 60), (18, 60)]), GRAY),
                       (rect(22, 26, 26, 54), CLEAR), (rect(30, 26, 34, 54), CLEAR), (rect(38, 26, 42, 54), CLEAR)],
        "save.png": [(rrect(6, 6, 58, 58, 4), NAVY), (rect(16, 6, 46, 24), CLEAR), (rect(36, 10, 42, 20), NAVY),
                     (rect(14, 34, 50, 58), CLEAR), (rect(18, 40, 46, 43), NAVY), (rect(18, 48, 46, 51), NAVY)],
        "disconnected.png": [(rect(4, 28, 22, 36), GRAY), (rrect(18, 20, 28, 44, 2), GRAY),
                             (rect(42, 28, 60, 36), GRAY), (rrect(36, 20, 46, 44, 2), GRAY),
                             (segment(24, 56, 40, 8, 5), RED)],
        "Debug.png": [(ellipse(32, 38, 14, 20), GREEN), (circle(32, 14, 8), GREEN), (rect(31, 22, 33, 58), CLEAR),
                      (segment(6, 26, 20, 32, 4), GREEN), (segment(58, 26, 44, 32, 4), GREEN),
                      (segment(4, 42, 18, 40, 4), GREEN), (segment(60, 42, 46, 40, 4), GREEN),
                      (segment(8, 58, 22, 50, 4), GREEN), (segment(56, 58, 42, 50, 4), GREEN)],
        "Up1All.png": [(rect(10, 4, 54, 10), BLUE)] + arrow_up(32, 14, 60, BLUE),
        "Down1All.png": arrow_down(32, 4, 50, BLUE) + [(rect(10, 54, 54, 60), BLUE)],
        "ForceJumpAll.png": [(rect(28, 8, 36, 56), GRAY), (ring(32, 40, 18, 26, 180, 360), ORANGE),
                             (polygon([(50, 38), (64, 38), (57, 52)]), ORANGE), (rect(54, 52, 60, 60), ORANGE)],
        "QuickenAll.png": [(polygon([(4, 12), (30, 32), (4, 52)]), GREEN), (polygon([(30, 12), (56, 32), (30, 52)]), GREEN),
                           (rect(56, 12, 62, 52), GREEN)],
        "Up1.png": arrow_up(32, 6, 58, BLUE),
        "Down1.png": arrow_down(32, 6, 58, BLUE),
        "ForceJump.png": [(rect(28, 8, 36, 56), GRAY), (ring(32, 40, 18, 26, 180, 360), ORANGE),
                          (polygon([(50, 38), (64, 38), (57, 52)]), ORANGE)],
        "Quicken.png": [(polygon([(6, 12), (32, 32), (6, 52)]), GREEN), (polygon([(32, 12), (58, 32), (32, 52)]), GREEN)],
        # The older PLC page's tool bar.
        "TrashCan.png": [(rect(8, 12, 56, 18), GRAY), (rect(24, 5, 40, 12), GRAY),
                         (polygon([(12, 22), (52, 22), (47, 60), (17, 60)]), GRAY),
                         (rect(23, 28, 27, 54), CLEAR), (rect(37, 28, 41, 54), CLEAR)],
        "SaveAs.png": [(rrect(4, 10, 46, 56, 4), NAVY), (rect(12, 10, 36, 24), CLEAR), (rect(28, 13, 33, 21), NAVY),
                       (rect(11, 33, 39, 56), CLEAR), (segment(34, 52, 58, 14, 7), ORANGE),
                       (polygon([(30, 60), (31, 50), (38, 55)]), ORANGE)],
        "downloadCurrent.png": document(6, 4, 40, 50, GRAY) + arrow_down(46, 18, 60, GREEN, width=8, head=18),
        "downloadNonEmpty.png": document(6, 4, 40, 50, GRAY) + [(rect(13, 16, 33, 19), GRAY), (rect(13, 25, 33, 28), GRAY),
                                                               (rect(13, 34, 28, 37), GRAY)]
        + arrow_down(46, 18, 60, GREEN, width=8, head=18),
        "upload.png": arrow_up(32, 4, 48, BLUE) + [(rect(8, 52, 56, 60), BLUE)],
        "forceRun.png": [(circle(32, 32, 27), GREEN), (polygon([(24, 16), (48, 32), (24, 48)]), CLEAR)],
        "clear.png": [(polygon([(30, 8), (58, 36), (36, 58), (8, 30)]), ORANGE),
                      (polygon([(19, 41), (36, 58), (26, 58), (13, 47)]), CLEAR), (rect(8, 58, 58, 61), GRAY)],
        "ScreenOpen.png": [(rrect(4, 8, 60, 46, 3), NAVY), (rect(9, 13, 55, 41), CLEAR), (rect(14, 18, 50, 36), BLUE),
                           (rect(28, 46, 36, 54), NAVY), (rect(18, 54, 46, 58), NAVY)],
        "ScreenClose.png": [(rrect(4, 8, 60, 46, 3), NAVY), (rect(9, 13, 55, 41), CLEAR),
                            (rect(28, 46, 36, 54), NAVY), (rect(18, 54, 46, 58), NAVY),
                            (segment(20, 19, 44, 35, 5), RED), (segment(44, 19, 20, 35, 5), RED)],
        "calibrationTime.png": [(ring(32, 34, 21, 27), NAVY), (segment(32, 34, 32, 18, 5), NAVY),
                                (segment(32, 34, 43, 40, 5), NAVY), (rect(26, 2, 38, 7), NAVY)],
        "FirmwareUpdate.png": [(rect(14, 14, 50, 50), GRAY), (rect(19, 19, 45, 45), CLEAR)]
        + [(rect(4, y, 14, y + 3), GRAY) for y in (19, 30, 41)] + [(rect(50, y, 60, y + 3), GRAY) for y in (19, 30, 41)]
        + arrow_up(32, 20, 44, GREEN, width=6, head=14),
        # The older declarative PLC page: read/edit toggle and trash strip.
        "eye.png": [(ellipse(32, 32, 28, 16), NAVY), (ellipse(32, 32, 22, 11), CLEAR), (circle(32, 32, 8), NAVY)],
        "edit.png": [(segment(14, 50, 48, 16, 9), ORANGE), (polygon([(6, 58), (9, 45), (19, 55)]), ORANGE),
                     (rect(6, 60, 58, 62), GRAY)],
        "restore.png": document(14, 4, 50, 46, GRAY) + arrow_up(32, 24, 62, GREEN, width=10, head=22),
        "SelectAll.png": [(rrect(8, 8, 56, 56, 6), BLUE), (rect(14, 14, 50, 50), CLEAR),
                          (segment(20, 32, 29, 42, 6), BLUE), (segment(29, 42, 46, 22, 6), BLUE)],
        "DeselectAll.png": [(rrect(8, 8, 56, 56, 6), BLUE), (rect(14, 14, 50, 50), CLEAR)],
    }


# ---------------------------------------------------------------- output

def render(shapes, width=SIZE, height=SIZE):
    pixels = bytearray(width * height * 4)
    step = 1.0 / SAMPLES
    offsets = [step / 2 + k * step for k in range(SAMPLES)]
    total = SAMPLES * SAMPLES
    for py in range(height):
        for px in range(width):
            r = g = b = covered = 0
            for oy in offsets:
                for ox in offsets:
                    x, y = px + ox, py + oy
                    color = None
                    for shape, c in shapes:
                        if shape(x, y):
                            color = c
                    if color is not None:
                        covered += 1
                        r += color[0]
                        g += color[1]
                        b += color[2]
            at = (py * width + px) * 4
            if covered:
                pixels[at:at + 4] = bytes((r // covered, g // covered, b // covered, 255 * covered // total))
    return bytes(pixels)


def write_png(path, rgba, width=SIZE, height=SIZE):
    raw = b"".join(b"\x00" + rgba[y * width * 4:(y + 1) * width * 4] for y in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as out:
        out.write(png)


def main():
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "qml", "images")
    wanted = sys.argv[1:]
    for name, shapes in icons().items():
        if wanted and name not in wanted:
            continue
        write_png(os.path.join(folder, name), render(shapes))
        print(name)


if __name__ == "__main__":
    main()
