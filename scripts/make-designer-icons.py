#!/usr/bin/env python3
"""Draws the QML designer's layout and signal-slot icons (64 x 64 RGBA PNG)
into O_OUiDesigner/O_OQmlDesigner/images, and the LVGL designer's blue image
button (150 x 148) into O_OUiDesigner/O_OLvglDesigner/images, with the shapes
and the writer of make-toolbar-icons.py. Run it again after changing a picture:

    python3 scripts/make-designer-icons.py
"""
import importlib.util
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location("toolbar_icons", os.path.join(HERE, "make-toolbar-icons.py"))
icons = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(icons)

rect, segment, polygon, circle = icons.rect, icons.segment, icons.polygon, icons.circle
BLUE, GREEN, RED, GRAY, ORANGE = icons.BLUE, icons.GREEN, icons.RED, icons.GRAY, icons.ORANGE


def boxes(horizontal, color):
    """Three boxes side by side (or stacked) in a frame."""
    shapes = [(rect(4, 4, 60, 60), GRAY), (rect(7, 7, 57, 57), icons.CLEAR)]
    for k in range(3):
        a, b = 10 + k * 16, 22 + k * 16
        shapes.append((rect(a, 12, b, 52) if horizontal else rect(12, a, 52, b), color))
    return shapes


def split(horizontal):
    shapes = boxes(horizontal, BLUE)
    bar = rect(30, 6, 34, 58) if horizontal else rect(6, 30, 58, 34)
    return shapes[:2] + [shapes[2], shapes[4], (bar, ORANGE)]


def designer_icons():
    grid = [(rect(4, 4, 60, 60), GRAY), (rect(7, 7, 57, 57), icons.CLEAR)]
    for i in range(2):
        for j in range(2):
            grid.append((rect(11 + i * 23, 11 + j * 23, 30 + i * 23, 30 + j * 23), BLUE))
    return {
        "edithlayout.png": boxes(True, BLUE),
        "editvlayout.png": boxes(False, BLUE),
        "editgrid.png": grid,
        "edithlayoutsplit.png": split(True),
        "editvlayoutsplit.png": split(False),
        "editbreaklayout.png": boxes(True, GRAY) + [(segment(8, 56, 56, 8, 7), RED)],
        "signalslottool.png": [(circle(14, 32, 9), GREEN), (circle(50, 32, 9), BLUE),
                               (segment(22, 32, 36, 32, 5), GRAY),
                               (polygon([(34, 24), (42, 32), (34, 40)]), GRAY)],
    }


# The LVGL designer's image button: a rounded blue key with a lighter face.
BUTTON_W, BUTTON_H = 150, 148
LIGHT_BLUE = (90, 160, 240)


def button_blue():
    return [(icons.rrect(2, 2, BUTTON_W - 2, BUTTON_H - 2, 22), icons.NAVY),
            (icons.rrect(6, 6, BUTTON_W - 6, BUTTON_H - 8, 18), BLUE),
            (icons.rrect(14, 12, BUTTON_W - 14, BUTTON_H / 2, 14), LIGHT_BLUE)]


def main():
    folder = os.path.join(HERE, "..", "O_OUiDesigner", "O_OQmlDesigner", "images")
    os.makedirs(folder, exist_ok=True)
    wanted = sys.argv[1:]
    for name, shapes in designer_icons().items():
        if wanted and name not in wanted:
            continue
        icons.write_png(os.path.join(folder, name), icons.render(shapes))
        print(name)
    if not wanted or "ButtonBlue.png" in wanted:
        lvgl = os.path.join(HERE, "..", "O_OUiDesigner", "O_OLvglDesigner", "images")
        os.makedirs(lvgl, exist_ok=True)
        icons.write_png(os.path.join(lvgl, "ButtonBlue.png"), icons.render(button_blue(), BUTTON_W, BUTTON_H),
                        BUTTON_W, BUTTON_H)
        print("ButtonBlue.png")


if __name__ == "__main__":
    main()
