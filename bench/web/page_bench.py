#!/usr/bin/python3
"""What the browser build costs a player, beside the desktop build in the same run.

Drives the real page in headless Chromium (no GPU, as tests/web does) and prints: the page's
weight as a host sends it (raw, gzip -9, brotli), the time from load to the title frame (a first
visit, which draws the pictures, and a return visit from the browser's storage; both on the
local server, and a first visit on a 10 Mbit/s line with 40 ms, from a host that sends gzip and
one that sends the files as they are), when the loading bar first showed, the processor time of
all of Chromium's processes in the title menu (left alone, and with the pointer moving over it)
and in a round (share of one core) and the frames per second, and beside them what Chromium takes
for a page that puts only a round's rectangles on a canvas (canvas_yardstick.html: the floor
under the round's figure on this machine); then the desktop game's processor time in the title
menu and a round under Xvfb (bench/xvfb_cpu.sh, 800 x 600 scaled to a 1680 x 1050 desktop).
Each figure with the machine's load (uptime) when it was taken.

    bench/web/page_bench.py [--site build/web] [--release build/release] [--seconds 10]
"""
import argparse
import functools
import gzip
import http.server
import io
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time

import brotli

here = os.path.dirname(os.path.abspath(__file__))
root = os.path.dirname(os.path.dirname(here))
sys.path.insert(0, os.path.join(root, "tests", "web"))
import web_test  # noqa: E402

PAGE = ["index.html", "page_ui.js", "page_ui.css", "loading.js", "KROM.js", "KROM.wasm", "KROM.data", "mediagen.js", "mediagen.wasm", "service_worker.js",
        "manifest.webmanifest", "icon-192.png", "icon-512.png"]


def load():
    return open("/proc/loadavg").read().split()[0]


class GzipHandler(web_test.QuietHandler):
    """A host that sends its files with gzip -9 where the browser takes it."""
    packed = {}

    def send_head(self):
        path = self.translate_path(self.path.split("?")[0])
        if "gzip" not in self.headers.get("Accept-Encoding", "") or not os.path.isfile(path):
            return super().send_head()
        if path not in self.packed:
            self.packed[path] = gzip.compress(open(path, "rb").read(), 9)
        body = self.packed[path]
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        return io.BytesIO(body)


def serve(folder, packed):
    handler = functools.partial(GzipHandler if packed else web_test.QuietHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def weight(site):
    print("page weight (as a host sends it):")
    totals = [0, 0, 0]
    for name in PAGE:
        path = os.path.join(site, name)
        if not os.path.exists(path):
            continue
        raw = open(path, "rb").read()
        sizes = (len(raw), len(gzip.compress(raw, 9)), len(brotli.compress(raw, quality=11)))
        totals = [a + b for a, b in zip(totals, sizes)]
        print(f"  {name:22s} {sizes[0] / 1e6:6.3f} MB raw, {sizes[1] / 1e6:6.3f} MB gzip -9, {sizes[2] / 1e6:6.3f} MB brotli")
    print(f"  {'all':22s} {totals[0] / 1e6:6.3f} MB raw, {totals[1] / 1e6:6.3f} MB gzip -9, {totals[2] / 1e6:6.3f} MB brotli")


def open_page(args, work, name, url, line=None):
    process, page = web_test.start_chromium(args.chromium, os.path.join(work, name))
    for domain in ("Runtime", "Log", "Page", "Network"):
        page.call(f"{domain}.enable")
    page.call("Emulation.setDeviceMetricsOverride", width=web_test.WIDTH, height=web_test.HEIGHT + 24,
              deviceScaleFactor=1, mobile=False)
    if line:
        page.call("Network.emulateNetworkConditions", offline=False, latency=line[1],
                  downloadThroughput=line[0] / 8, uploadThroughput=line[0] / 8)
    begun = time.monotonic()
    page.call("Page.navigate", url=url)
    return process, page, begun


def close(process, page):
    page.socket.close()
    process.terminate()
    try:
        process.wait(timeout=10)
    except subprocess.TimeoutExpired:
        process.kill()


def slow_line(args, work, title, packed):
    server = serve(args.site, packed)
    url = f"http://127.0.0.1:{server.server_address[1]}/index.html"
    process, page, begun = open_page(args, work, "slow-gzip" if packed else "slow-plain", url, (10e6, 40))
    try:
        seconds = web_test.start_game(page, title, begun)
        ready = page.js("Module.kromReadyAt ?? -1000")
        print(f"first visit on 10 Mbit/s, 40 ms, host {'sending gzip' if packed else 'sending files as they are'}: "
              f"ready to click after {ready / 1000:.2f} s, title frame after {seconds:.2f} s [load {load()}]")
    finally:
        close(process, page)
        server.shutdown()


def page_has_panel(page):
    page.wait_for("document.readyState === 'complete'", "the page to load")
    return page.js("!!document.getElementById('panel')")


def pointer_sweep(page, process, seconds):
    """The title menu while the player moves the pointer over it (a move every 16 ms, over the
    buttons and back): the share of one core Chromium's processes take, and the game's frames a
    second."""
    before, begun = web_test.process_tree_cpu(process.pid), time.monotonic()
    frames = page.js("Module._kromPacedFrames()")
    step = 0
    while time.monotonic() - begun < seconds:
        x = 100 + (step * 7) % 600
        page.mouse("mouseMoved", *web_test.on_page(page, x if (step // 86) % 2 == 0 else 700 - x, 300))
        step += 1
        time.sleep(0.016)
    elapsed = time.monotonic() - begun
    cpu = (web_test.process_tree_cpu(process.pid) - before) / elapsed
    return cpu, (page.js("Module._kromPacedFrames()") - frames) / elapsed


def browser(args, work, title):
    server = serve(args.site, False)
    url = f"http://127.0.0.1:{server.server_address[1]}/index.html"
    process, page, begun = open_page(args, work, "profile", url)
    try:
        seconds = web_test.start_game(page, title, begun)
        shown, ready, drawn = page.js("[Module.kromProgressShown, Module.kromReadyAt, Module.kromDrawnIn].map(v => v ?? -1)")
        print(f"first visit, local server: loading bar after {shown:.0f} ms, pictures drawn in {drawn:.0f} ms, "
              f"ready to click after {ready / 1000:.2f} s, title frame after {seconds:.2f} s "
              f"(including the click and the name question) [load {load()}]")
        time.sleep(3)
        frames = page.js("Module._kromPacedFrames ? Module._kromPacedFrames() : 0")
        begun = time.monotonic()
        cpu = web_test.tab_cpu(process, args.seconds)
        fps = (page.js("Module._kromPacedFrames ? Module._kromPacedFrames() : 0") - frames) / (time.monotonic() - begun)
        print(f"title menu left alone: Chromium {100 * cpu:.1f} % of one core, {fps:.1f} frames per second "
              f"(asleep until input) [load {load()}]")
        cpu, fps = pointer_sweep(page, process, args.seconds)
        print(f"title menu, the pointer moving: Chromium {100 * cpu:.1f} % of one core, {fps:.1f} frames per second "
              f"[load {load()}]")
        web_test.start_round(page, title)
        time.sleep(2)
        frames = page.js("Module._kromPacedFrames ? Module._kromPacedFrames() : 0")
        puts = page.js("Module.kromCanvas ? Module.kromCanvas.puts : 0")
        begun = time.monotonic()
        cpu = web_test.tab_cpu(process, args.seconds)
        elapsed = time.monotonic() - begun
        fps = (page.js("Module._kromPacedFrames ? Module._kromPacedFrames() : 0") - frames) / elapsed
        rects = (page.js("Module.kromCanvas ? Module.kromCanvas.puts : 0") - puts) / elapsed
        print(f"round: Chromium {100 * cpu:.1f} % of one core, {fps:.1f} frames per second, "
              f"{rects:.0f} rectangles put on the canvas per second [load {load()}]")
        page.key("Escape", "Escape", 27)
        page.wait_for("Module.kromEnded === true", "Escape to end the game")
        begun = time.monotonic()
        page.call("Page.navigate", url=url)
        # The page saved the name given in the first game (a page with no panel offers "Unknown").
        offered = "Tester" if page_has_panel(page) else "Unknown"
        seconds = web_test.start_game(page, title, begun, offered=offered)
        ready = page.js("Module.kromReadyAt ?? -1000")
        print(f"return visit: ready to click after {ready / 1000:.2f} s, title frame after {seconds:.2f} s [load {load()}]")
    finally:
        close(process, page)
        server.shutdown()


def yardstick(args, work):
    """Chromium's own share for a canvas that changes as a round's does, with no game: the floor
    under the round's figure on this machine."""
    server = serve(here, False)
    url = f"http://127.0.0.1:{server.server_address[1]}/canvas_yardstick.html"
    process, page, begun = open_page(args, work, "yardstick", url)
    try:
        page.wait_for("window.yardstickFrames > 60", "the yardstick page to run")
        time.sleep(2)
        cpu = web_test.tab_cpu(process, args.seconds)
        print(f"yardstick (a page that only puts a round's rectangles on a canvas like the game's, every 16 ms): "
              f"Chromium {100 * cpu:.1f} % of one core [load {load()}]")
    finally:
        close(process, page)
        server.shutdown()


def desktop(args):
    script = os.path.join(root, "bench", "xvfb_cpu.sh")
    result = subprocess.run([script, os.path.join(args.release, "krom"), str(args.seconds), "57", "0"],
                            capture_output=True, text=True, timeout=300)
    if result.returncode != 0:
        print(f"desktop: xvfb_cpu.sh failed: {result.stderr.strip()}")
        return
    for line in result.stdout.splitlines():
        if re.match(r"(title menu|round):", line):
            print(f"desktop game (Xvfb, 800 x 600 on 1680 x 1050) {line} [load {load()}]")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", default=os.path.join(root, "build", "web"))
    parser.add_argument("--release", default=os.path.join(root, "build", "release"))
    parser.add_argument("--chromium", default="chromium")
    parser.add_argument("--seconds", type=int, default=10)
    parser.add_argument("--no-slow-line", action="store_true")
    args = parser.parse_args()
    title_frame = os.path.join(args.release, "tests", "web", "web_title_frame")
    if not os.path.isfile(os.path.join(args.site, "index.html")) or not os.path.isfile(title_frame):
        print("build the page (./krom.sh web) and the release target web_title_frame first", file=sys.stderr)
        return 1
    print(f"machine: {os.cpu_count()} cores, load {load()}")
    weight(args.site)
    work = tempfile.mkdtemp(prefix="krom-web-bench-")
    try:
        title = web_test.native_title_frame(title_frame, os.path.join(args.release, "krom"), work)
        browser(args, work, title)
        yardstick(args, work)
        if not args.no_slow_line:
            slow_line(args, work, title, True)
            slow_line(args, work, title, False)
        desktop(args)
    except web_test.Fail as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        return 1
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
