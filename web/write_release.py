#!/usr/bin/python3
"""Writes the page's release files into the page's folder, after the build wrote the rest:
loading.js and service_worker.js from their templates in web/, with the release's name (taken
from the content of every file of the page, so any change makes a new release) and each file's
size and SHA-256, which the service worker checks before it keeps a file.

    write_release.py SOURCE_DIR SITE_DIR
"""
import hashlib
import json
import os
import sys

# The page's files besides the two written here, as the browser asks for them.
PAGE = ["index.html", "page_ui.js", "page_ui.css", "KROM.js", "KROM.wasm", "KROM.data", "mediagen.js", "mediagen.wasm",
        "manifest.webmanifest", "icon-192.png", "icon-512.png"]


def digest(path):
    return hashlib.sha256(open(path, "rb").read()).hexdigest()


def write(path, text):
    # Written only when it changed, so that the build sees nothing new otherwise.
    if os.path.exists(path) and open(path, encoding="utf-8").read() == text:
        return
    with open(path + ".new", "w", encoding="utf-8") as out:
        out.write(text)
    os.replace(path + ".new", path)


def main():
    if len(sys.argv) != 3:
        print("usage: write_release.py SOURCE_DIR SITE_DIR", file=sys.stderr)
        return 2
    source, site = sys.argv[1:]
    files = {}
    for name in PAGE:
        path = os.path.join(site, name)
        if not os.path.isfile(path):
            print(f"write_release.py: {path} is missing", file=sys.stderr)
            return 1
        files[name] = {"size": os.path.getsize(path), "sha256": digest(path)}
    release = hashlib.sha256(json.dumps(files, sort_keys=True).encode()).hexdigest()[:16]
    sizes = {name: files[name]["size"] for name in ("KROM.js", "KROM.wasm", "KROM.data")}

    loading = open(os.path.join(source, "loading.js"), encoding="utf-8").read()
    loading = loading.replace("'@RELEASE@'", json.dumps(release)).replace("'@SIZES@'", json.dumps(sizes))
    write(os.path.join(site, "loading.js"), loading)
    files["loading.js"] = {"size": os.path.getsize(os.path.join(site, "loading.js")),
                           "sha256": digest(os.path.join(site, "loading.js"))}

    worker = open(os.path.join(source, "service_worker.js"), encoding="utf-8").read()
    worker = worker.replace("'@RELEASE@'", json.dumps(release)).replace("'@FILES@'", json.dumps(files, indent=1))
    write(os.path.join(site, "service_worker.js"), worker)
    return 0


if __name__ == "__main__":
    sys.exit(main())
