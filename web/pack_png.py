#!/usr/bin/python3
"""Packs a PNG's pixel data with zlib at its best (the generator writes it for speed, not size),
in place; every pixel stays as it was.

    pack_png.py FILE.png
"""
import struct
import sys
import zlib


def chunks(data):
    at = 8
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        yield kind, data[at + 8:at + 8 + length]
        at += 12 + length


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


def main():
    if len(sys.argv) != 2:
        print("usage: pack_png.py FILE.png", file=sys.stderr)
        return 2
    data = open(sys.argv[1], "rb").read()
    if not data.startswith(b"\x89PNG\r\n\x1a\n"):
        print(f"pack_png.py: {sys.argv[1]} is no PNG", file=sys.stderr)
        return 1
    pixels = zlib.decompress(b"".join(body for kind, body in chunks(data) if kind == b"IDAT"))
    out = [data[:8]]
    for kind, body in chunks(data):
        if kind == b"IDAT":
            if pixels is not None:
                out.append(chunk(b"IDAT", zlib.compress(pixels, 9)))
                pixels = None
        else:
            out.append(chunk(kind, body))
    with open(sys.argv[1], "wb") as f:
        f.write(b"".join(out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
