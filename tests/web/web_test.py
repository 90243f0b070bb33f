#!/usr/bin/python3
"""The browser build played in headless Chromium over the DevTools protocol.

The page folder is served by a local web server (plain static files, no special headers) and
driven as a player would: click to play, answer the name question, see the title menu (held
pixel for pixel against the desktop build's first title frame), start a round, see the HUD, shoot
an enemy once the start-up lock has run out, let the enemies overrun the camp, answer the game-over box, and find the record in the browser's
storage after a reload; then a second round ended with Escape stores nothing. No console error
may appear on the way.

With --measure it also prints what docs/players.md states: the page's weight, the time from load to
the title menu, and the tab's processor time in the title menu and in a round.
"""
import argparse
import base64
import functools
import gzip
import http.server
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

import websocket

WIDTH, HEIGHT = 800, 600


class Fail(Exception):
    pass


class DevTools:
    """One page's DevTools connection: commands, and the console errors seen so far."""

    def __init__(self, url):
        self.socket = websocket.create_connection(url, timeout=60, suppress_origin=True)
        self.next_id = 0
        self.errors = []
        self.console = []  # everything the page logged, shown when a check fails

    def call(self, method, **params):
        self.next_id += 1
        self.socket.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("id") == self.next_id:
                if "error" in message:
                    raise Fail(f"{method}: {message['error']}")
                return message.get("result", {})
            self.event(message)

    def event(self, message):
        method, params = message.get("method"), message.get("params", {})
        if method == "Runtime.consoleAPICalled":
            self.console.append(params.get("type") + ": " + " ".join(
                str(a.get("value", a.get("description", ""))) for a in params["args"]))
        if method == "Runtime.consoleAPICalled" and params.get("type") in ("error", "assert"):
            self.errors.append(" ".join(str(a.get("value", a.get("description", ""))) for a in params["args"]))
        elif method == "Runtime.exceptionThrown":
            details = params["exceptionDetails"]
            self.errors.append(details.get("exception", {}).get("description", details.get("text", "")))
        elif method == "Log.entryAdded" and params["entry"].get("level") == "error":
            self.errors.append(params["entry"].get("text", ""))

    def js(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in result:
            raise Fail(f"{expression}: {result['exceptionDetails'].get('exception', {}).get('description')}")
        return result["result"].get("value")

    def wait_for(self, expression, what, timeout=60.0):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            try:
                value = self.js(expression)
            except Fail:
                value = None  # the page is still loading
            if value:
                return value
            time.sleep(0.1)
        raise Fail(f"timed out waiting for {what}")

    def mouse(self, kind, x, y, button="none"):
        self.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button=button, clickCount=1 if button != "none" else 0)

    def click(self, x, y, hold=0.15):
        # Held across a few frames: the game reads the button as held in a frame, not as a click.
        self.mouse("mouseMoved", x, y)
        self.mouse("mousePressed", x, y, "left")
        time.sleep(hold)
        self.mouse("mouseReleased", x, y, "left")

    def key(self, key, code, key_code, hold=0.15, text=None):
        down = {"type": "keyDown", "key": key, "code": code, "windowsVirtualKeyCode": key_code}
        if text:
            down["text"] = text
        self.call("Input.dispatchKeyEvent", **down)
        time.sleep(hold)
        self.call("Input.dispatchKeyEvent", type="keyUp", key=key, code=code, windowsVirtualKeyCode=key_code)


def serve(folder):
    handler = functools.partial(QuietHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm",
                      ".data": "application/octet-stream"}

    def log_message(self, *args):
        pass


def start_chromium(chromium, profile):
    command = [chromium, "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
               "--disable-background-networking", "--disable-component-update", "--disable-sync",
               f"--user-data-dir={profile}", "--remote-debugging-port=0", "--window-size=800,624",
               "--autoplay-policy=no-user-gesture-required", "about:blank"]
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    port_file = os.path.join(profile, "DevToolsActivePort")
    end = time.monotonic() + 60
    while not os.path.exists(port_file) or not open(port_file).read().strip():
        if time.monotonic() > end or process.poll() is not None:
            raise Fail("Chromium did not open its DevTools port")
        time.sleep(0.1)
    port = int(open(port_file).read().split()[0])
    with urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list") as reply:
        pages = [t for t in json.load(reply) if t["type"] == "page"]
    return process, DevTools(pages[0]["webSocketDebuggerUrl"])


def native_title_frame(program, game_folder, work):
    """The desktop build's first title frame as RGB bytes."""
    folder = os.path.join(work, "game")
    os.makedirs(folder)
    # A fresh game folder: no settings (800 x 600), no record.
    os.symlink(os.path.abspath(os.path.join(game_folder, "files")), os.path.join(folder, "files"))
    out = os.path.join(work, "title.ppm")
    subprocess.run([program, folder, out], check=True, timeout=120)
    data = open(out, "rb").read()
    header = b"P6\n%d %d\n255\n" % (WIDTH, HEIGHT)
    if not data.startswith(header):
        raise Fail("the desktop title frame is not 800 x 600")
    return data[len(header):]


CANVAS_RGB = """(() => {
  const c = document.getElementById('canvas');
  if (c.width !== 800 || c.height !== 600) return null;
  const rgba = c.getContext('2d').getImageData(0, 0, 800, 600).data;
  const rgb = new Uint8Array(800 * 600 * 3);
  for (let i = 0, j = 0; i < rgba.length; i += 4) { rgb[j++] = rgba[i]; rgb[j++] = rgba[i + 1]; rgb[j++] = rgba[i + 2]; }
  let text = '';
  for (let i = 0; i < rgb.length; i += 0x8000) text += String.fromCharCode.apply(null, rgb.subarray(i, i + 0x8000));
  return btoa(text);
})()"""


def canvas_rgb(page):
    data = page.js(CANVAS_RGB)
    return base64.b64decode(data) if data else None


def differing_pixels(a, b):
    return sum(1 for i in range(0, len(a), 3) if a[i:i + 3] != b[i:i + 3])


def hud_red_pixels(rgb):
    """Pure red (the HUD's text colour) in the HUD's top-left lines."""
    count = 0
    for y in range(10, 90):
        row = y * WIDTH * 3
        for x in range(10, 300):
            i = row + x * 3
            if rgb[i] == 255 and rgb[i + 1] == 0 and rgb[i + 2] == 0:
                count += 1
    return count


BOX_OPEN = "!document.getElementById('boxCover').hidden"
BOX_CLOSED = "document.getElementById('boxCover').hidden"
READY = "document.getElementById('start').textContent.startsWith('Klicken')"
STORED_RECORD = """(() => { try { return Array.from(FS.readFile('/save/DataG.krm')); } catch (e) { return null; } })()"""


def start_game(page, title, load_start):
    """From a loaded page to the title menu; returns the seconds from load to the title frame."""
    page.wait_for(READY, "the page to load")
    page.click(5, 5, hold=0.05)
    page.wait_for(BOX_OPEN, "the name question")
    if page.js("document.getElementById('boxInput').value") != "Unknown":
        raise Fail("the name question does not offer \"Unknown\"")
    page.call("Input.insertText", text="Tester")
    page.key("Enter", "Enter", 13, hold=0.05, text="\r")
    page.wait_for(BOX_CLOSED, "the name question to close")
    end = time.monotonic() + 60
    shown = None
    while time.monotonic() < end:
        shown = canvas_rgb(page)
        if shown == title:
            return time.monotonic() - load_start
        time.sleep(0.05)
    count = differing_pixels(shown, title) if shown else WIDTH * HEIGHT
    raise Fail(f"the canvas never showed the desktop title frame ({count} pixels differ)")


def start_round(page, title):
    # The game's pointer starts at (0, 0) and follows the motion: to the start button, then press.
    page.mouse("mouseMoved", 1, 1)
    page.mouse("mouseMoved", 250, 310)
    time.sleep(0.2)
    page.click(250, 310)
    end = time.monotonic() + 30
    while time.monotonic() < end:
        shown = canvas_rgb(page)
        if shown and shown != title and hud_red_pixels(shown) > 100:
            return
        time.sleep(0.1)
    raise Fail("no round with its HUD after pressing start")


def process_tree_cpu(root):
    """Processor seconds used so far by a process and all its descendants."""
    parents, times = {}, {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            fields = open(f"/proc/{entry}/stat").read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        parents[int(entry)] = int(fields[1])
        times[int(entry)] = int(fields[11]) + int(fields[12])
    tree, grown = {root}, True
    while grown:
        grown = False
        for pid, parent in parents.items():
            if parent in tree and pid not in tree:
                tree.add(pid)
                grown = True
    return sum(times.get(pid, 0) for pid in tree) / os.sysconf("SC_CLK_TCK")


def region_differs(a, b, left, top, right, bottom):
    return any(a[(y * WIDTH + left) * 3:(y * WIDTH + right) * 3] != b[(y * WIDTH + left) * 3:(y * WIDTH + right) * 3]
               for y in range(top, bottom))


def shoot_an_enemy(page, pointer):
    """Aims at the first enemy on the field and holds the button while following it; returns once
    the HUD's AMMO line changed. A shot needs the start-up lock's timer to have run out, and each
    further shot the shot's own lock: the timers run without threads of their own."""
    empty = canvas_rgb(page)
    end = time.monotonic() + 30
    target = None
    while time.monotonic() < end and target is None:
        time.sleep(0.25)
        shown = canvas_rgb(page)
        # Something new below the HUD and away from the crosshair: an enemy walking in from the left.
        for x in range(WIDTH - 1, 20, -2):
            if abs(x - pointer[0]) < 50:
                continue
            for y in range(110, HEIGHT - 20, 2):
                i = (y * WIDTH + x) * 3
                if shown[i:i + 3] != empty[i:i + 3] and abs(y - pointer[1]) >= 50:
                    target = (x - 8, y + 15)
                    break
            if target:
                break
    if target is None:
        raise Fail("no enemy came onto the field")
    x, y = target
    page.mouse("mouseMoved", x, y)
    page.mouse("mousePressed", x, y, "left")
    end = time.monotonic() + 6
    while time.monotonic() < end:
        time.sleep(0.1)
        x += 6  # the enemy walks a pixel a frame
        page.mouse("mouseMoved", x, y, "left")
        if region_differs(canvas_rgb(page), empty, 100, 25, 200, 45):
            page.mouse("mouseReleased", x, y, "left")
            return
    page.mouse("mouseReleased", x, y, "left")
    raise Fail("holding the button over an enemy fired no shot (AMMO unchanged)")


def tab_cpu(process, seconds):
    """Share of one core that the browser's processes (the page, its drawing, its sound) used."""
    before, begun = process_tree_cpu(process.pid), time.monotonic()
    time.sleep(seconds)
    return (process_tree_cpu(process.pid) - before) / (time.monotonic() - begun)


def page_weight(site):
    sizes = {}
    for name in ("index.html", "KROM.js", "KROM.wasm", "KROM.data"):
        raw = open(os.path.join(site, name), "rb").read()
        sizes[name] = (len(raw), len(gzip.compress(raw, 9)))
    return sizes


def run(args, work):
    title = native_title_frame(args.title_frame, args.game_folder, work)
    server = serve(args.site)
    url = f"http://127.0.0.1:{server.server_address[1]}/index.html"
    process, page = start_chromium(args.chromium, os.path.join(work, "profile"))
    try:
        for domain in ("Runtime", "Log", "Page"):
            page.call(f"{domain}.enable")
        # The canvas at 1:1 under the controls line, whatever the headless window's frame takes.
        page.call("Emulation.setDeviceMetricsOverride", width=WIDTH, height=HEIGHT + 24, deviceScaleFactor=1,
                  mobile=False)

        # First visit: title, round, game over, record stored.
        load_start = time.monotonic()
        page.call("Page.navigate", url=url)
        to_title = start_game(page, title, load_start)
        print(f"load to title menu: {to_title:.2f} s")
        if args.measure:
            time.sleep(5)  # past the start's compiling and loading
            print(f"tab CPU in the title menu: {100 * tab_cpu(process, 10):.1f} % of a core")
        if page.js(STORED_RECORD) is not None:
            raise Fail("a fresh profile already holds a record")
        start_round(page, title)
        print("round started, HUD shown")
        shoot_an_enemy(page, (250, 310))
        print("a shot fired at an enemy")
        if args.measure:
            time.sleep(2)
            print(f"tab CPU in a round: {100 * tab_cpu(process, 10):.1f} % of a core")
        page.wait_for(BOX_OPEN, "the game-over box", timeout=240)
        text = page.js("document.getElementById('boxText').textContent")
        if "Gesamtpunktzahl" not in text or page.js("document.getElementById('boxTitle').textContent") != "Schade...":
            raise Fail(f"unexpected box: {text!r}")
        page.js("document.getElementById('boxOk').click()")
        page.wait_for("Module.kromEnded === true", "the game to end after the game-over box")
        record = page.js(STORED_RECORD)
        if not record:
            raise Fail("no record in the browser's storage after the game-over box")
        print(f"record stored: {len(record)} bytes")

        # After a reload the record is still there; a round ended with Escape leaves it alone.
        page.call("Page.reload", ignoreCache=True)
        page.wait_for(READY, "the reloaded page")
        if page.js(STORED_RECORD) != record:
            raise Fail("the record did not survive the reload")
        start_game(page, title, time.monotonic())
        start_round(page, title)
        page.key("Escape", "Escape", 27)
        page.wait_for("Module.kromEnded === true", "Escape to end the game")
        if page.js(STORED_RECORD) != record:
            raise Fail("ending with Escape changed the record")
        print("Escape ended the game; the record is unchanged")

        if page.errors:
            raise Fail("console errors:\n  " + "\n  ".join(page.errors))
        if args.measure:
            for name, (raw, packed) in page_weight(args.site).items():
                print(f"{name}: {raw / 1e6:.2f} MB, {packed / 1e6:.2f} MB gzip")
    except Fail:
        if page.console:
            print("page console:\n  " + "\n  ".join(page.console[-40:]), file=sys.stderr)
        raise
    finally:
        page.socket.close()
        process.terminate()
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            process.kill()
        server.shutdown()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", required=True)
    parser.add_argument("--title-frame", required=True, help="the desktop build's web_title_frame")
    parser.add_argument("--game-folder", required=True, help="the desktop game folder with files/")
    parser.add_argument("--chromium", default="chromium")
    parser.add_argument("--measure", action="store_true")
    args = parser.parse_args()
    for name in ("index.html", "KROM.js", "KROM.wasm", "KROM.data"):
        if not os.path.isfile(os.path.join(args.site, name)):
            print(f"{args.site}/{name} is missing: build the page with ./krom.sh web", file=sys.stderr)
            return 1
    work = tempfile.mkdtemp(prefix="krom-web-")
    try:
        run(args, work)
    except Fail as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        return 1
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("web page: all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
