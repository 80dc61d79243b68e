#!/usr/bin/env python3
"""Writes the pinyin tables of the identifier dictionary from Unihan.

The readings come from the kMandarin field of Debian's unicode-data
(/usr/share/unicode/Unihan_Readings.txt.bz2); the CJK Unified Ideographs block
is split by code point into six tables, one entry per line, so that a diff
shows which character changed. The word table (dictionaryE_6.json) and the
English table (cn2enE.json) are kept by hand and are not touched here.

Run from the repository root: scripts/make-dictionary-tables.py
"""
import bz2
import json
import sys

SOURCE = "/usr/share/unicode/Unihan_Readings.txt.bz2"
OUT = "QtLibrary/QtMyDictionary/tables/dictionaryE_%d.json"
FIRST, LAST = 0x4E00, 0x9FFF
PARTS = 6


# The dictionary takes the usual tone marks off itself; these few forms it
# does not know, and an identifier must end up as ASCII letters.
RARE = {"ń": "n", "ň": "n", "ǹ": "n", "ḿ": "m", "ê": "e", "\u0304": "", "\u030c": ""}


def plain_letters(reading):
    for old, new in RARE.items():
        reading = reading.replace(old, new)
    return reading


def main():
    readings = {}
    with bz2.open(SOURCE, "rt", encoding="utf-8") as source:
        for line in source:
            fields = line.rstrip("\n").split("\t")
            if len(fields) != 3 or fields[1] != "kMandarin":
                continue
            code = int(fields[0][2:], 16)
            if FIRST <= code <= LAST:
                # The first reading is the most frequent one.
                readings[code] = plain_letters(fields[2].split(" ")[0])
    span = (LAST - FIRST + 1 + PARTS - 1) // PARTS
    for part in range(PARTS):
        low, high = FIRST + part * span, min(LAST, FIRST + (part + 1) * span - 1)
        entries = [(chr(c), readings[c]) for c in range(low, high + 1) if c in readings]
        with open(OUT % part, "w", encoding="utf-8", newline="\n") as out:
            out.write("{\n")
            out.write(",\n".join("%s: %s" % (json.dumps(k, ensure_ascii=False), json.dumps(v, ensure_ascii=False))
                                 for k, v in entries))
            out.write("\n}\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
