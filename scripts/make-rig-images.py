#!/usr/bin/env python3
"""Draws the rig's tool-bar, model and zone button images (plain shapes in
the rig's colours) into XM_RIG/pngRIG/. Run from the repository root."""
import struct
import zlib


def write_png(path, pixels, size=64):
    raw = b''.join(b'\x00' + bytes(sum((list(p) for p in row), [])) for row in pixels)

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)

    head = struct.pack('>IIBBBBB', size, size, 8, 6, 0, 0, 0)
    with open(path, 'wb') as out:
        out.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', head) + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def canvas(size=64):
    return [[(0, 0, 0, 0)] * size for _ in range(size)]


def box(px, x0, y0, x1, y1, fill, edge, line=2):
    for y in range(y0, y1):
        for x in range(x0, x1):
            border = x < x0 + line or x >= x1 - line or y < y0 + line or y >= y1 - line
            corner = (x in (x0, x1 - 1)) and (y in (y0, y1 - 1))
            if not corner:
                px[y][x] = (edge if border else fill) + (255,)


def disc(px, cx, cy, r, fill, edge=None):
    for y in range(len(px)):
        for x in range(len(px)):
            d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
            if d <= r:
                px[y][x] = ((edge if edge and d > r - 3 else fill)) + (255,)


def model(path, fill, edge):
    px = canvas()
    box(px, 4, 8, 60, 56, fill, edge)
    write_png(path, px)


def round_button(path, fill, edge):
    px = canvas()
    disc(px, 32, 32, 26, fill, edge)
    write_png(path, px)


def tool(path, fill, edge, mark):
    px = canvas()
    box(px, 8, 8, 56, 56, fill, edge, 3)
    mark(px)
    write_png(path, px)


def bars(px):  # a list: the model editor
    for y in (20, 31, 42):
        for x in range(18, 46):
            px[y][x] = px[y + 1][x] = (40, 40, 40, 255)


def person(px):  # the user
    disc(px, 32, 24, 8, (40, 40, 40))
    for y in range(36, 50):
        for x in range(20, 44):
            px[y][x] = (40, 40, 40, 255)


def disk(px):  # the data store
    box(px, 20, 18, 44, 46, (40, 40, 40), (40, 40, 40))
    box(px, 25, 18, 39, 28, (230, 230, 230), (230, 230, 230))


def bell(path):
    px = canvas()
    disc(px, 32, 30, 18, (250, 200, 40), (170, 120, 0))
    for y in range(30, 50):
        for x in range(12, 52):
            px[y][x] = (250, 200, 40, 255) if 14 <= x < 50 else (170, 120, 0, 255)
    disc(px, 32, 54, 5, (170, 120, 0))
    write_png(path, px)


def maximise(path):
    px = canvas()
    box(px, 8, 8, 56, 56, (255, 255, 255), (60, 60, 60), 4)
    for i in range(14, 50):
        for w in range(-2, 3):
            if 8 < i + w < 56:
                px[i][i + w] = (60, 60, 60, 255)
    write_png(path, px)


if __name__ == '__main__':
    folder = 'XM_RIG/pngRIG/'
    model(folder + '18.png', (235, 235, 235), (150, 150, 150))
    model(folder + '18blue.png', (120, 170, 255), (30, 90, 200))
    round_button(folder + 'ButtonRed.png', (220, 40, 40), (130, 10, 10))
    round_button(folder + 'ButtonGreen.png', (40, 190, 60), (10, 110, 20))
    round_button(folder + 'ButtonGray.png', (170, 170, 170), (90, 90, 90))
    tool(folder + '1.png', (200, 230, 255), (30, 90, 200), person)
    tool(folder + '3.png', (255, 240, 200), (200, 130, 0), bars)
    tool(folder + '7.png', (220, 255, 220), (20, 130, 40), disk)
    bell(folder + 'LingDang.png')
    maximise(folder + 'adjustsize.png')
