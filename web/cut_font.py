#!/usr/bin/python3
"""Cuts the text font down to the characters the game can show: its texts are Windows-1252, so
are the names a player types. Outlines, hinting and kerning of those characters stay as they
are, so every text is drawn exactly as with the whole font.

    cut_font.py FONT.ttf OUT.ttf
"""
import sys

from fontTools import subset


def main():
    if len(sys.argv) != 3:
        print("usage: cut_font.py FONT.ttf OUT.ttf", file=sys.stderr)
        return 2
    shown = bytes(range(0x20, 0x100)).decode("cp1252", errors="ignore")
    options = subset.Options()
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    options.hinting = True
    options.drop_tables += ["FFTM"]  # a font editor's time stamp
    font = subset.load_font(sys.argv[1], options)
    cutter = subset.Subsetter(options)
    cutter.populate(unicodes=[ord(c) for c in shown])
    cutter.subset(font)
    subset.save_font(font, sys.argv[2], options)
    return 0


if __name__ == "__main__":
    sys.exit(main())
