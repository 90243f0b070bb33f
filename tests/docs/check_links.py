#!/usr/bin/env python3
"""Checks the links of the README and the guides: every relative link names a file or folder
that exists, and every #anchor names a heading of the Markdown file it points into.

Usage: check_links.py ROOT          check ROOT/README.md and ROOT/docs/*.md
       check_links.py --self-test   check the heading-to-anchor rule against a table of cases

Anchors follow GitHub's rule: the heading's text in lower case, punctuation dropped (letters,
digits, spaces, hyphens and underscores stay), each space a hyphen; a heading that repeats an
earlier anchor gets -1, -2, ... Links inside code blocks and code spans are not links.
"""
import re
import sys
from pathlib import Path
from urllib.parse import unquote

FENCE = re.compile(r"^\s*(```|~~~)")
HEADING = re.compile(r"^ {0,3}(#{1,6})\s+(.*?)\s*#*\s*$")
CODE_SPAN = re.compile(r"(`+).*?\1")
INLINE_LINK = re.compile(r"!?\[(?:[^\[\]]|\[[^\]]*\])*\]\(\s*<?([^)\s>]*)>?(?:\s+\"[^\"]*\")?\s*\)")
REFERENCE = re.compile(r"^ {0,3}\[[^\]]+\]:\s*<?(\S+?)>?(?:\s+.*)?$")
EXTERNAL = re.compile(r"^[a-zA-Z][a-zA-Z0-9+.-]*:")


def Slug(heading):
    text = CODE_SPAN.sub(lambda m: m.group(0).strip("`"), heading)
    text = re.sub(r"!?\[([^\]]*)\]\([^)]*\)", r"\1", text)  # a link in a heading: its text
    text = re.sub(r"<[^>]+>", "", text)
    text = text.strip().lower()
    text = "".join(c for c in text if c.isalnum() or c in " -_")
    return text.replace(" ", "-")


def ProseLines(path):
    """The file's lines outside fenced code blocks, with their numbers."""
    inFence = None
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        fence = FENCE.match(line)
        if fence:
            if inFence is None:
                inFence = fence.group(1)
            elif fence.group(1) == inFence:
                inFence = None
            continue
        if inFence is None:
            yield number, line


def Anchors(path):
    anchors = set()
    seen = {}
    for _, line in ProseLines(path):
        match = HEADING.match(line)
        if not match:
            continue
        slug = Slug(match.group(2))
        count = seen.get(slug, 0)
        seen[slug] = count + 1
        anchors.add(slug if count == 0 else f"{slug}-{count}")
    return anchors


def Links(path):
    for number, line in ProseLines(path):
        reference = REFERENCE.match(line)
        if reference:
            yield number, reference.group(1)
            continue
        for match in INLINE_LINK.finditer(CODE_SPAN.sub("", line)):
            yield number, match.group(1)


def CheckFile(path, root, anchorsOf):
    faults = []
    for number, target in Links(path):
        if not target or EXTERNAL.match(target):
            continue
        where = f"{path.relative_to(root)}:{number}: {target}"
        fileName, _, anchor = target.partition("#")
        destination = (path.parent / unquote(fileName)).resolve() if fileName else path.resolve()
        if not destination.exists():
            faults.append(f"{where}: no such file")
            continue
        if anchor and destination.suffix == ".md":
            if destination not in anchorsOf:
                anchorsOf[destination] = Anchors(destination)
            if unquote(anchor) not in anchorsOf[destination]:
                faults.append(f"{where}: no heading with this anchor")
    return faults


def SelfTest():
    cases = [
        ("Play it", "play-it"),
        ("The player's package", "the-players-package"),
        ("Updates from a web host (HTTPS) and mirrors", "updates-from-a-web-host-https-and-mirrors"),
        ("krom.sh", "kromsh"),
        ("10-minute runs, December 2026", "10-minute-runs-december-2026"),
        ("The `release` preset", "the-release-preset"),
        ("Größe & Maß", "größe--maß"),
        ("snake_case name", "snake_case-name"),
        ("[A link](other.md) here", "a-link-here"),
    ]
    faults = [f"{heading!r}: {Slug(heading)!r}, expected {want!r}" for heading, want in cases
              if Slug(heading) != want]
    return faults


def main(argv):
    if argv[1:] == ["--self-test"]:
        faults = SelfTest()
    elif len(argv) == 2:
        root = Path(argv[1]).resolve()
        files = [root / "README.md"] + sorted((root / "docs").glob("*.md"))
        anchorsOf = {}
        faults = []
        for path in files:
            faults += CheckFile(path, root, anchorsOf)
        if not faults:
            print(f"{len(files)} files, every relative link and anchor resolves")
    else:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
