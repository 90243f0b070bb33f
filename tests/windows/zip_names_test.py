#!/usr/bin/python3
"""The players' zip: every entry's name reads the same whether an extractor follows the UTF-8
flag or guesses a code page (cp437, as Windows' own extractor does for unflagged names); it
holds "schließen.bmp" and the build's LocVersion.txt, nothing a run of the game wrote; and
Info-ZIP's unzip and an extractor that reads unflagged names as cp437 both write
"schließen.bmp" as it is.
  zip_names_test.py ZIP GAME_VERSION
"""
import os
import subprocess
import sys
import tempfile
import zipfile

UTF8_FLAG = 0x800


def main():
    path, gameVersion = sys.argv[1:]
    failures = []
    with zipfile.ZipFile(path) as archive:
        names = []
        for info in archive.infolist():
            # The bytes as stored; zipfile decoded them by the flag (UTF-8) or else as cp437.
            stored = info.filename.encode("utf-8" if info.flag_bits & UTF8_FLAG else "cp437")
            guessed = stored.decode("cp437")
            asWritten = stored.decode("utf-8")
            names.append(asWritten)
            if info.flag_bits & UTF8_FLAG == 0 and guessed != asWritten:
                failures.append(f"{asWritten!r} is read as {guessed!r} by a code-page extractor")
        version = archive.read("krom/LocVersion.txt").decode()
    if version.strip() != gameVersion:
        failures.append(f"LocVersion.txt holds {version!r}, not {gameVersion}")
    for wanted in ["krom/files/schließen.bmp", "krom/KROM.exe", "krom/launcher.exe", "krom/DejaVuSans.ttf",
                   "krom/LocVersion.txt"]:
        if wanted not in names:
            failures.append(f"{wanted} is missing")
    for name in names:
        if os.path.basename(name) in ("Data.krm", "DataG.krm", "OnVersion.txt") or name.endswith(".tmp"):
            failures.append(f"{name} is what a run wrote")

    # Two extractors: Info-ZIP's unzip, and one that reads every unflagged name as cp437, as
    # Windows' own does on a German or American Windows.
    extractors = [
        ("unzip", lambda folder: subprocess.run(["unzip", "-q", path, "-d", folder], check=True)),
        ("a cp437 extractor", lambda folder: zipfile.ZipFile(path, metadata_encoding="cp437").extractall(folder)),
    ]
    for what, extract in extractors:
        with tempfile.TemporaryDirectory() as folder:
            extract(folder)
            files = os.path.join(folder, "krom", "files")
            if not os.path.isfile(os.path.join(files, "schließen.bmp")):
                failures.append(f"{what} did not write krom/files/schließen.bmp but "
                                + ", ".join(name for name in os.listdir(files) if not name.isascii()))

    for failure in failures:
        print("FAILED:", failure)
    if failures:
        sys.exit(1)
    print(f"{len(names)} names read alike with and without the code-page guess")


main()
