#!/usr/bin/env python3
"""Draws the PLC page's pictures (tool bar and search row) (48 x 48 PNG) into O_OPLC/images.

Plain geometric glyphs in flat colours, drawn here so that the program
carries pictures of its own. Run again after changing a glyph.
"""
import math
import os
import struct
import zlib

SIZE = 48
SS = 3  # supersampling per axis

BLUE = (0x1e, 0x6f, 0xd0)
GREEN = (0x2e, 0x8b, 0x57)
RED = (0xd0, 0x30, 0x30)
ORANGE = (0xe8, 0x8a, 0x10)
GRAY = (0x60, 0x60, 0x60)
PURPLE = (0x80, 0x40, 0xb0)
TEAL = (0x10, 0x90, 0x90)


def inside_polygon(x, y, pts):
    c = False
    j = len(pts) - 1
    for i in range(len(pts)):
        xi, yi = pts[i]
        xj, yj = pts[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            c = not c
        j = i
    return c


def seg_dist(px, py, a, b):
    ax, ay = a
    bx, by = b
    dx, dy = bx - ax, by - ay
    t = 0 if dx == dy == 0 else max(0, min(1, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def shape_hit(shape, x, y):
    kind = shape[0]
    if kind == 'rect':
        _, x0, y0, x1, y1 = shape[:5]
        return x0 <= x <= x1 and y0 <= y <= y1
    if kind == 'circle':
        _, cx, cy, r = shape[:4]
        return math.hypot(x - cx, y - cy) <= r
    if kind == 'ring':
        _, cx, cy, r, w = shape[:5]
        return abs(math.hypot(x - cx, y - cy) - r) <= w / 2
    if kind == 'poly':
        return inside_polygon(x, y, shape[1])
    if kind == 'line':
        _, pts, w = shape[:3]
        return any(seg_dist(x, y, pts[i], pts[i + 1]) <= w / 2 for i in range(len(pts) - 1))
    return False


def render(shapes):
    rows = []
    for py in range(SIZE):
        row = bytearray([0])
        for px in range(SIZE):
            acc = [0, 0, 0, 0]
            for sy in range(SS):
                for sx in range(SS):
                    x = px + (sx + 0.5) / SS
                    y = py + (sy + 0.5) / SS
                    colour = None
                    for shape in shapes:
                        if shape_hit(shape, x, y):
                            colour = shape[-1]
                    if colour is not None:
                        acc[0] += colour[0]
                        acc[1] += colour[1]
                        acc[2] += colour[2]
                        acc[3] += 255
            n = SS * SS
            covered = acc[3] // 255
            if covered:
                row += bytes([acc[0] // covered, acc[1] // covered, acc[2] // covered, acc[3] // n])
            else:
                row += bytes([0, 0, 0, 0])
        rows.append(bytes(row))
    raw = b''.join(rows)

    def chunk(tag, data):
        return struct.pack('>I', len(data)) + tag + data + struct.pack('>I', zlib.crc32(tag + data) & 0xffffffff)

    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', SIZE, SIZE, 8, 6, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def arrow_down(c, x=24, top=8, bottom=40, w=6):
    return [('rect', x - w / 2, top, x + w / 2, bottom - 12, c), ('poly', [(x - 12, bottom - 14), (x + 12, bottom - 14), (x, bottom)], c)]


def arrow_up(c, x=24, top=8, bottom=40, w=6):
    return [('rect', x - w / 2, top + 12, x + w / 2, bottom, c), ('poly', [(x - 12, top + 14), (x + 12, top + 14), (x, top)], c)]


def document(c):
    return [('poly', [(10, 4), (30, 4), (38, 12), (38, 44), (10, 44)], c), ('poly', [(30, 4), (38, 12), (30, 12)], (255, 255, 255))]


def bar(c, y=40):
    return [('rect', 8, y, 40, y + 4, c)]


def play(c, x0=14):
    return [('poly', [(x0, 10), (x0, 38), (x0 + 22, 24)], c)]


W = (255, 255, 255)
ICONS = {
    'folder.png': [('poly', [(4, 12), (18, 12), (22, 16), (44, 16), (44, 40), (4, 40)], ORANGE)],
    'addBlue.png': [('circle', 24, 24, 19, BLUE), ('rect', 21, 12, 27, 36, W), ('rect', 12, 21, 36, 27, W)],
    'deleteFile.png': document(GRAY) + [('line', [(16, 20), (32, 36)], 4, RED), ('line', [(32, 20), (16, 36)], 4, RED)],
    'backup.png': document(TEAL) + [('rect', 16, 20, 32, 24, W), ('rect', 16, 28, 32, 32, W), ('rect', 16, 36, 26, 40, W)],
    'openFile.png': [('poly', [(4, 12), (18, 12), (22, 16), (40, 16), (40, 22), (12, 22), (4, 40)], ORANGE),
                     ('poly', [(12, 22), (46, 22), (38, 40), (4, 40)], (0xf5, 0xb0, 0x40))],
    'SaveAs.png': [('rect', 6, 6, 42, 42, BLUE), ('rect', 14, 6, 34, 18, W), ('rect', 12, 26, 36, 42, W),
                   ('line', [(22, 38), (38, 22)], 4, ORANGE)],
    'pointDevice.png': [('circle', 24, 24, 18, GREEN), ('circle', 24, 24, 12, W), ('circle', 24, 24, 6, GREEN)],
    'DetectConnection.png': [('ring', 24, 24, 16, 5, BLUE), ('line', [(35, 35), (44, 44)], 6, BLUE)],
    'downloadCurrent.png': arrow_down(BLUE) + bar(BLUE),
    'downloadNonEmpty.png': arrow_down(TEAL) + bar(TEAL) + [('rect', 32, 6, 42, 16, TEAL)],
    'downloadAll.png': arrow_down(GREEN, x=16) + arrow_down(GREEN, x=32) + bar(GREEN),
    'UploadOne.png': arrow_up(PURPLE) + bar(PURPLE, 2),
    'upload.png': arrow_up(PURPLE, x=16) + arrow_up(PURPLE, x=32) + bar(PURPLE, 2),
    'forceRun.png': play(GREEN) + [('rect', 36, 10, 40, 38, GREEN)],
    'Monitor.png': [('rect', 4, 8, 44, 36, GRAY), ('rect', 8, 12, 40, 32, W),
                    ('line', [(10, 26), (18, 18), (26, 28), (38, 14)], 3, GREEN), ('rect', 18, 36, 30, 42, GRAY)],
    'clear.png': [('poly', [(8, 34), (26, 8), (42, 20), (24, 44), (14, 44)], ORANGE), ('rect', 8, 42, 40, 45, GRAY)],
    'restart.png': [('ring', 24, 26, 14, 5, BLUE), ('rect', 20, 4, 28, 20, W), ('poly', [(22, 4), (34, 12), (22, 20)], BLUE)],
    'ScreenOpen.png': [('rect', 4, 8, 44, 36, BLUE), ('rect', 8, 12, 40, 32, (0xa0, 0xd0, 0xff)), ('rect', 18, 36, 30, 42, BLUE)],
    'ScreenClose.png': [('rect', 4, 8, 44, 36, GRAY), ('rect', 8, 12, 40, 32, (0x30, 0x30, 0x30)), ('rect', 18, 36, 30, 42, GRAY)],
    'calibrationTime.png': [('ring', 24, 24, 17, 4, TEAL), ('line', [(24, 24), (24, 12)], 4, TEAL), ('line', [(24, 24), (33, 29)], 4, TEAL)],
    'FirmwareUpdate.png': [('rect', 10, 10, 38, 38, GRAY)] + [('rect', 4 + 8 * i, 14, 8 + 8 * i, 16, GRAY) for i in range(0)]
                          + [('rect', 4, 14 + 8 * i, 10, 17 + 8 * i, GRAY) for i in range(3)]
                          + [('rect', 38, 14 + 8 * i, 44, 17 + 8 * i, GRAY) for i in range(3)] + arrow_up(GREEN, top=12, bottom=36, w=4),
    'undo.png': [('ring', 26, 28, 12, 5, BLUE), ('rect', 26, 28, 44, 44, W), ('poly', [(4, 28), (20, 20), (20, 36)], BLUE)],
    'redo.png': [('ring', 22, 28, 12, 5, BLUE), ('rect', 4, 28, 22, 44, W), ('poly', [(44, 28), (28, 20), (28, 36)], BLUE)],
    'copy.png': [('rect', 6, 6, 30, 34, GRAY), ('rect', 9, 9, 27, 31, W), ('rect', 18, 14, 42, 42, BLUE), ('rect', 21, 17, 39, 39, W)],
    'cut.png': [('ring', 14, 36, 6, 3, RED), ('ring', 34, 36, 6, 3, RED), ('line', [(18, 31), (34, 6)], 3, GRAY), ('line', [(30, 31), (14, 6)], 3, GRAY)],
    'paste.png': [('rect', 8, 8, 36, 44, ORANGE), ('rect', 16, 4, 28, 12, GRAY), ('rect', 20, 18, 42, 44, W), ('rect', 22, 20, 40, 42, BLUE)],
    'delete.png': [('line', [(10, 10), (38, 38)], 7, RED), ('line', [(38, 10), (10, 38)], 7, RED)],
    'save.png': [('rect', 6, 6, 42, 42, BLUE), ('rect', 14, 6, 34, 18, W), ('rect', 12, 26, 36, 42, W)],
    'disconnected.png': [('rect', 4, 20, 16, 28, GRAY), ('rect', 32, 20, 44, 28, GRAY), ('rect', 14, 14, 20, 34, GRAY),
                         ('rect', 28, 14, 34, 34, GRAY), ('line', [(22, 12), (26, 36)], 3, RED)],
    'stop.png': [('rect', 10, 10, 38, 38, RED)],
    'canceled.png': [('circle', 24, 24, 19, RED), ('line', [(16, 16), (32, 32)], 5, W), ('line', [(32, 16), (16, 32)], 5, W)],
    'Debug.png': [('circle', 24, 26, 12, GREEN), ('circle', 24, 12, 6, GREEN)]
                 + [('line', [(8, 18 + 8 * i), (40, 18 + 8 * i)], 3, GREEN) for i in range(3)] + [('rect', 23, 16, 25, 38, W)],
    'StopDebug.png': [('circle', 24, 26, 12, RED), ('circle', 24, 12, 6, RED)]
                     + [('line', [(8, 18 + 8 * i), (40, 18 + 8 * i)], 3, RED) for i in range(3)] + [('rect', 23, 16, 25, 38, W)],
    # The search row's arrows.
    'Up.png': arrow_up(GRAY, top=10, bottom=38),
    'Down.png': arrow_down(GRAY, top=10, bottom=38),
    'Up1.png': arrow_up(BLUE, top=10, bottom=38),
    'Down1.png': arrow_down(BLUE, top=10, bottom=38),
    'Up1All.png': arrow_up(PURPLE, top=10, bottom=38) + bar(PURPLE, 42),
    'Down1All.png': arrow_down(PURPLE, top=10, bottom=38) + bar(PURPLE, 2),
    'ForceJump.png': [('line', [(8, 36), (20, 14), (30, 28)], 4, ORANGE), ('poly', [(26, 34), (40, 36), (36, 22)], ORANGE)],
    'ForceJumpAll.png': [('line', [(8, 36), (20, 14), (30, 28)], 4, RED), ('poly', [(26, 34), (40, 36), (36, 22)], RED), ('rect', 6, 42, 42, 45, RED)],
    'Quicken.png': play(TEAL, 6) + play(TEAL, 22),
    'QuickenAll.png': play(GREEN, 6) + play(GREEN, 22) + [('rect', 6, 42, 42, 45, GREEN)],
}

if __name__ == '__main__':
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'O_OPLC', 'images')
    os.makedirs(out, exist_ok=True)
    for name, shapes in sorted(ICONS.items()):
        with open(os.path.join(out, name), 'wb') as f:
            f.write(render(shapes))
    print(len(ICONS), 'pictures in', os.path.normpath(out))
