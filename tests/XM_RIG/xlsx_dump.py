#!/usr/bin/env python3
"""Reads an .xlsx workbook with the standard library only and prints it as
JSON: the sheets in order (name, column widths, cells), the active sheet,
and per cell its text (shared or inline), number and thin black borders.
An independent reader of what the rig's reports write."""
import json
import re
import sys
import traceback
import zipfile
import xml.etree.ElementTree as ET

NS = {"m": "http://schemas.openxmlformats.org/spreadsheetml/2006/main"}
REL = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}id"


def texts(element):
    return "".join(t.text or "" for t in element.iter("{%s}t" % NS["m"]))


def borders_of(styles):
    borders = []
    for border in styles.find("m:borders", NS):
        sides = ""
        for side, letter in (("left", "L"), ("right", "R"), ("top", "T"), ("bottom", "B")):
            edge = border.find("m:" + side, NS)
            if edge is None or edge.get("style") != "thin":
                continue
            color = edge.find("m:color", NS)
            if color is not None and color.get("rgb", "FF000000").upper() in ("FF000000", "000000"):
                sides += letter
        borders.append(sides)
    result = []
    for xf in styles.find("m:cellXfs", NS):
        result.append(borders[int(xf.get("borderId", "0"))])
    return result


def read(path):
    book = zipfile.ZipFile(path)
    names = book.namelist()
    workbook = ET.fromstring(book.read("xl/workbook.xml"))
    rels = ET.fromstring(book.read("xl/_rels/workbook.xml.rels"))
    targets = {r.get("Id"): r.get("Target") for r in rels}
    shared = []
    if "xl/sharedStrings.xml" in names:
        shared = [texts(si) for si in ET.fromstring(book.read("xl/sharedStrings.xml")).findall("m:si", NS)]
    xf_borders = borders_of(ET.fromstring(book.read("xl/styles.xml")))
    view = workbook.find("m:bookViews/m:workbookView", NS)
    out = {"active": int(view.get("activeTab", "0")) if view is not None else 0, "sheets": []}
    for sheet in workbook.find("m:sheets", NS):
        target = targets[sheet.get(REL)]
        xml = ET.fromstring(book.read("xl/" + target.lstrip("/").replace("xl/", "")))
        widths = {}
        cols = xml.find("m:cols", NS)
        if cols is not None:
            for col in cols:
                for c in range(int(col.get("min")), int(col.get("max")) + 1):
                    widths[str(c)] = float(col.get("width"))
        cells = {}
        for c in xml.iter("{%s}c" % NS["m"]):
            kind = c.get("t")
            value = c.find("m:v", NS)
            cell = {"b": xf_borders[int(c.get("s", "0"))]}
            if kind == "s":
                cell["t"] = shared[int(value.text)]
            elif kind == "inlineStr":
                cell["t"] = texts(c.find("m:is", NS))
            elif kind == "str":
                cell["t"] = value.text or ""
            elif value is not None:
                cell["n"] = float(value.text)
            cells[c.get("r")] = cell
        out["sheets"].append({"name": sheet.get("name"), "widths": widths, "cells": cells})
    return out


def serve():
    """One workbook path per input line, one line of JSON per workbook ({}
    when it cannot be read, the reason on stderr), until the input ends."""
    while True:
        line = sys.stdin.readline()
        if not line:
            return
        try:
            out = read(line.rstrip("\n"))
        except Exception:
            traceback.print_exc()
            out = {}
        sys.stdout.write(json.dumps(out) + "\n")
        sys.stdout.flush()


if __name__ == "__main__":
    if sys.argv[1] == "--serve":
        serve()
    else:
        json.dump(read(sys.argv[1]), sys.stdout, ensure_ascii=False)
