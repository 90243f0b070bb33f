#!/usr/bin/python3
"""Zips the Windows game folder for players: make_zip.py ZIP GAME_DIR LOCVERSION_FILE

Holds krom/ with the two programs, the font, files/, licenses/ and LocVersion.txt, nothing a
run wrote. Python's zipfile marks names outside ASCII as UTF-8 (flag bit 11), so Windows'
own extractor and every other reads "schließen.bmp" as it is rather than in a code page.
"""
import os
import sys
import zipfile

TOP_FILES = ["launcher.exe", "KROM.exe", "DejaVuSans.ttf"]
TOP_FOLDERS = ["files", "licenses"]


def Entries(game):
    for name in TOP_FILES:
        yield os.path.join(game, name), "krom/" + name
    for folder in TOP_FOLDERS:
        for root, dirs, files in os.walk(os.path.join(game, folder)):
            dirs.sort()
            for name in sorted(files):
                path = os.path.join(root, name)
                yield path, "krom/" + os.path.relpath(path, game).replace(os.sep, "/")


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: make_zip.py ZIP GAME_DIR LOCVERSION_FILE")
    out, game, version = sys.argv[1:]
    partial = out + ".part"
    with zipfile.ZipFile(partial, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as archive:
        for path, name in Entries(game):
            archive.write(path, name)
        archive.write(version, "krom/LocVersion.txt")
    os.replace(partial, out)


main()
