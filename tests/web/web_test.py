#!/usr/bin/python3
"""The browser build played as a player would, in Chromium (DevTools protocol), Firefox (WebDriver
BiDi, spoken by Firefox itself) and WebKit (WebKitWebDriver, W3C WebDriver, under its own Xvfb).

The page folder is served by a local web server (plain static files, no special headers). In
each engine, the main path: the panel before a game shows the empty record, Start by a click,
the name question offers "Unknown" and takes a name, the title menu (pixel for pixel the desktop
build's first title frame), a round started by a click on the game's start button, an enemy shot,
the enemies overrunning the camp, the game-over box, the panel again with the record and the
saved name, another game without a reload (the name question offers the saved name) ended with
Escape, which stores nothing; then after a reload the panel shows the stored record. Chromium
and WebKit enter and leave full screen by the page's button (headless Firefox has none).
Chromium also plays by touch on a phone's screen (844 x 390, touch emulated) and shows which
screen the page picks for three window sizes. No console error may appear
on the way (in WebKit only those after the page loaded can be seen).

With --measure it also prints what docs/players.md states: the page's weight, the time from load
to the title menu, and the tab's processor time in the title menu and in a round (Chromium).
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
import urllib.error
import urllib.request

import websocket

WIDTH, HEIGHT = 800, 600


class Fail(Exception):
    pass


class Gone(Fail):
    """The browser's session ended under the test: no use waiting on."""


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
            except Gone:
                raise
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

    # What every engine's driver offers (see Bidi and WebDriver below).
    name = "Chromium"

    def type_text(self, text):
        self.call("Input.insertText", text=text)

    def navigate(self, url):
        self.call("Page.navigate", url=url)

    def reload(self):
        self.call("Page.reload", ignoreCache=True)

    def set_viewport(self, width, height, mobile=False, touch=False):
        self.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=1,
                  mobile=mobile)
        self.call("Emulation.setTouchEmulationEnabled", enabled=touch, maxTouchPoints=5 if touch else 1)

    def touch_point(self, kind, x, y):
        """kind: touchStart, touchMove or touchEnd, for one finger."""
        points = [] if kind == "touchEnd" else [{"x": x, "y": y, "id": 1}]
        self.call("Input.dispatchTouchEvent", type=kind, touchPoints=points)

    def tap(self, x, y, hold=0.1):
        self.touch_point("touchStart", x, y)
        time.sleep(hold)
        self.touch_point("touchEnd", x, y)

    def screenshot(self, path):
        data = self.call("Page.captureScreenshot", format="png")["data"]
        with open(path, "wb") as out:
            out.write(base64.b64decode(data))

    def close(self):
        self.socket.close()


# WebDriver's key values for the keys the test presses; other keys are their own text.
WEBDRIVER_KEYS = {"Enter": "\ue007", "Escape": "\ue00c"}


class ActionDriver:
    """What Firefox's WebDriver BiDi and WebKit's W3C WebDriver share: values come back through
    JSON, input goes as actions whose state (a held button) lasts from one call to the next."""

    def __init__(self):
        self.errors = []
        self.console = []

    def js(self, expression):
        text = self.evaluate(f"(async () => JSON.stringify(await ({expression})))()")
        return None if text is None else json.loads(text)

    def wait_for(self, expression, what, timeout=60.0):
        return DevTools.wait_for(self, expression, what, timeout)

    def pointer(self, *steps):
        self.actions([{"type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"}, "actions": list(steps)}])

    def mouse(self, kind, x, y, button="none"):
        move = {"type": "pointerMove", "x": int(x), "y": int(y), "origin": "viewport", "duration": 0}
        if kind == "mouseMoved":
            self.pointer(move)
        else:
            self.pointer(move, {"type": "pointerDown" if kind == "mousePressed" else "pointerUp", "button": 0})

    def click(self, x, y, hold=0.15):
        self.mouse("mouseMoved", x, y)
        self.mouse("mousePressed", x, y, "left")
        time.sleep(hold)
        self.mouse("mouseReleased", x, y, "left")

    def key(self, key, code, key_code, hold=0.15, text=None):
        value = WEBDRIVER_KEYS.get(key, key)
        self.actions([{"type": "key", "id": "keys", "actions": [{"type": "keyDown", "value": value}]}])
        time.sleep(hold)
        self.actions([{"type": "key", "id": "keys", "actions": [{"type": "keyUp", "value": value}]}])

    def type_text(self, text):
        steps = []
        for c in text:
            steps += [{"type": "keyDown", "value": c}, {"type": "keyUp", "value": c}]
        self.actions([{"type": "key", "id": "keys", "actions": steps}])

    def touch_point(self, kind, x, y):
        step = {"touchStart": "pointerDown", "touchEnd": "pointerUp"}.get(kind)
        move = {"type": "pointerMove", "x": int(x), "y": int(y), "origin": "viewport", "duration": 0}
        steps = [move] if step is None else [move, {"type": step, "button": 0}]
        self.actions([{"type": "pointer", "id": "finger", "parameters": {"pointerType": "touch"}, "actions": steps}])

    def tap(self, x, y, hold=0.1):
        self.touch_point("touchStart", x, y)
        time.sleep(hold)
        self.touch_point("touchEnd", x, y)

    def watch_errors(self):
        """Page errors from now on, for an engine whose driver does not report them itself."""
        self.js("""(() => {
          window.kromTestErrors = [];
          addEventListener('error', e => kromTestErrors.push(String(e.message)));
          addEventListener('unhandledrejection', e => kromTestErrors.push(String(e.reason)));
          const error = console.error.bind(console);
          console.error = (...a) => { kromTestErrors.push(a.join(' ')); error(...a); };
          return true; })()""")

    def collected_errors(self):
        return self.js("window.kromTestErrors || []") or []


class Bidi(ActionDriver):
    """Firefox, headless, over the WebDriver BiDi it speaks on --remote-debugging-port."""
    name = "Firefox"

    def __init__(self, port):
        super().__init__()
        self.socket = websocket.create_connection(f"ws://127.0.0.1:{port}/session", timeout=60, suppress_origin=True)
        self.next_id = 0
        self.call("session.new", capabilities={})
        self.context = self.call("browsingContext.getTree")["contexts"][0]["context"]
        self.call("session.subscribe", events=["log.entryAdded"])

    def call(self, method, **params):
        self.next_id += 1
        self.socket.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("id") == self.next_id:
                if message.get("type") == "error":
                    raise Fail(f"{method}: {message.get('error')}: {message.get('message')}")
                return message.get("result", {})
            if message.get("method") == "log.entryAdded":
                entry = message["params"]
                self.console.append(f"{entry.get('level')}: {entry.get('text')}")
                if entry.get("level") == "error":
                    frames = (entry.get("stackTrace") or {}).get("callFrames", [])[:3]
                    self.errors.append(entry.get("text", "") + "".join(
                        f" at {f.get('functionName')} ({f.get('url', '').split('/')[-1]}:{f.get('lineNumber')})" for f in frames))

    def evaluate(self, expression):
        result = self.call("script.evaluate", expression=expression, target={"context": self.context},
                           awaitPromise=True)
        if result.get("type") == "exception":
            raise Fail(f"{expression}: {result['exceptionDetails'].get('text')}")
        value = result["result"]
        return value.get("value") if value.get("type") == "string" else None

    def actions(self, sources):
        self.call("input.performActions", context=self.context, actions=sources)

    def navigate(self, url):
        self.call("browsingContext.navigate", context=self.context, url=url, wait="none")

    def reload(self):
        self.call("browsingContext.reload", context=self.context, wait="none")

    def set_viewport(self, width, height, mobile=False, touch=False):
        self.call("browsingContext.setViewport", context=self.context, viewport={"width": width, "height": height})

    def screenshot(self, path):
        data = self.call("browsingContext.captureScreenshot", context=self.context)["data"]
        with open(path, "wb") as out:
            out.write(base64.b64decode(data))

    def close(self):
        try:
            self.call("session.end")
        except Exception:
            pass
        self.socket.close()


class WebDriver(ActionDriver):
    """WebKit through WebKitWebDriver (W3C WebDriver over HTTP), its MiniBrowser on an Xvfb."""
    name = "WebKit"

    def __init__(self, port, browser):
        super().__init__()
        self.base = f"http://127.0.0.1:{port}"
        options = {"binary": browser, "args": ["--automation"]}
        session = self.request("POST", "/session", {"capabilities": {"alwaysMatch": {"webkitgtk:browserOptions": options}}})
        self.base += "/session/" + session["sessionId"]

    def request(self, method, path, body=None):
        data = json.dumps(body if body is not None else {}).encode() if method == "POST" else None
        request = urllib.request.Request(self.base + path, data=data, method=method,
                                         headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(request, timeout=120) as reply:
                return json.load(reply)["value"]
        except urllib.error.HTTPError as error:
            text = error.read().decode(errors='replace')
            if '"invalid session id"' in text:
                raise Gone(f"WebDriver {method} {path}: the session ended: the browser or its page's process is gone")
            raise Fail(f"WebDriver {method} {path}: {text[:300]}")

    def evaluate(self, expression):
        return self.request("POST", "/execute/sync", {"script": f"return {expression};", "args": []})

    def actions(self, sources):
        self.request("POST", "/actions", {"actions": sources})

    def navigate(self, url):
        self.request("POST", "/url", {"url": url})

    def reload(self):
        self.request("POST", "/refresh")

    def set_viewport(self, width, height, mobile=False, touch=False):
        # The window's frame around the page is what the window's size less the page's is.
        for _ in range(3):
            inner = self.request("POST", "/execute/sync", {"script": "return [innerWidth, innerHeight];", "args": []})
            rect = self.request("GET", "/window/rect")
            if inner == [width, height]:
                return
            self.request("POST", "/window/rect", {"width": rect["width"] + width - inner[0],
                                                  "height": rect["height"] + height - inner[1]})

    def screenshot(self, path):
        with open(path, "wb") as out:
            out.write(base64.b64decode(self.request("GET", "/screenshot")))

    def close(self):
        try:
            self.request("DELETE", "")
        except Fail:
            pass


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
# The panel before a game is shown: the page has loaded (or a game has ended).
READY = "!document.getElementById('panel').hidden"
STORED_RECORD = """(() => { try { return Array.from(FS.readFile('/save/DataG.krm')); } catch (e) { return null; } })()"""
RECORD_TEXT = "document.getElementById('record').textContent"
EMPTY_RECORD = "Last game:\n\n><\nScore: 0\nKills: 0\nLevel: 0\nWeapon's level: 0"


def element_centre(page, element_id):
    return page.js(f"""(() => {{ const r = document.getElementById('{element_id}').getBoundingClientRect();
                               return [Math.round(r.x + r.width / 2), Math.round(r.y + r.height / 2)]; }})()""")


def on_page(page, x, y):
    """Where the canvas's pixel (x, y) is on the page, however the canvas is scaled."""
    r = page.js("""(() => { const c = document.getElementById('canvas'); const r = c.getBoundingClientRect();
                            return [r.x, r.y, r.width / c.width, r.height / c.height]; })()""")
    return round(r[0] + (x + 0.5) * r[2]), round(r[1] + (y + 0.5) * r[3])


def press(page, via, x, y, hold=0.15):
    """A click or a tap on the page at (x, y)."""
    if via == "touch":
        page.tap(x, y, hold)
    else:
        page.click(x, y, hold)


def start_game(page, title, load_start, name="Tester", offered="Unknown", via="mouse"):
    """From the panel to the title menu: Start, the name question answered with `name` (it must
    offer `offered`); returns the seconds from load_start to the title frame."""
    page.wait_for(READY, "the panel before a game")
    press(page, via, *element_centre(page, "play"), hold=0.05)
    page.wait_for(BOX_OPEN, "the name question")
    shown = page.js("document.getElementById('boxInput').value")
    if shown != offered:
        raise Fail(f"the name question offers {shown!r}, not {offered!r}")
    page.js("(() => { document.getElementById('boxInput').select(); return true; })()")
    page.type_text(name)
    page.key("Enter", "Enter", 13, hold=0.05, text="\r")
    page.wait_for(BOX_CLOSED, "the name question to close")
    end = time.monotonic() + 60
    shown = None
    while time.monotonic() < end:
        if via == "mouse":
            # The game's pointer is where the mouse is: where the desktop's starts, in the top
            # left. Moved there again each turn: a move the game had not yet listened for (a
            # loaded machine) would leave the pointer over a button of the menu.
            page.mouse("mouseMoved", *on_page(page, 0, 0))
        shown = canvas_rgb(page)
        if shown == title:
            return time.monotonic() - load_start
        time.sleep(0.05)
    count = differing_pixels(shown, title) if shown else WIDTH * HEIGHT
    raise Fail(f"the canvas never showed the desktop title frame ({count} pixels differ)")


def start_round(page, title, via="mouse"):
    # To the start button (canvas pixel 250, 310), then press it.
    x, y = on_page(page, 250, 310)
    if via == "mouse":
        page.mouse("mouseMoved", 1, 1)
        page.mouse("mouseMoved", x, y)
        time.sleep(0.2)
    press(page, via, x, y)
    end = time.monotonic() + 30
    while time.monotonic() < end:
        shown = canvas_rgb(page)
        if shown and shown != title and hud_red_pixels(shown) > 100:
            return
        time.sleep(0.1)
    raise Fail(f"no round with its HUD after pressing start by {via}")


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


def shoot_an_enemy(page, pointer, via="mouse"):
    """Aims at the first enemy on the field and holds the button (or a finger) while following
    it; returns once the HUD's AMMO line changed. A shot needs the start-up lock's timer to have
    run out, and each further shot the shot's own lock: the timers run without threads of their
    own."""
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

    def hold(kind):
        if via == "touch":
            page.touch_point({"mousePressed": "touchStart", "mouseMoved": "touchMove", "mouseReleased": "touchEnd"}[kind],
                             *on_page(page, x, y))
        else:
            page.mouse(kind, *on_page(page, x, y), "left")

    if via == "mouse":
        page.mouse("mouseMoved", *on_page(page, x, y))
    hold("mousePressed")
    end = time.monotonic() + 6
    while time.monotonic() < end:
        time.sleep(0.1)
        x += 6  # the enemy walks a pixel a frame
        hold("mouseMoved")
        if region_differs(canvas_rgb(page), empty, 100, 25, 200, 45):
            hold("mouseReleased")
            return
    hold("mouseReleased")
    # What the page showed, for the one who looks into it: where the test aimed, and the screen.
    picture = os.path.abspath(f"failure-shot-{page.name}.png")
    try:
        page.screenshot(picture)
    except Exception:
        picture = "(no screenshot)"
    raise Fail(f"holding the {'finger' if via == 'touch' else 'button'} over an enemy fired no shot (AMMO unchanged); "
               f"aimed from {target} to x {x}; the page: {picture}")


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


def free_port():
    import socket
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def wait_for_port(port, process, what):
    import socket
    end = time.monotonic() + 60
    while time.monotonic() < end:
        if process.poll() is not None:
            raise Fail(f"{what} ended before it listened")
        try:
            socket.create_connection(("127.0.0.1", port), timeout=1).close()
            return
        except OSError:
            time.sleep(0.1)
    raise Fail(f"{what} did not listen on port {port}")


def start_firefox(firefox, profile):
    """Firefox ESR, headless, speaking WebDriver BiDi itself (no geckodriver)."""
    os.makedirs(profile)
    with open(os.path.join(profile, "user.js"), "w") as prefs:
        for name, value in (("media.autoplay.default", "0"), ("browser.shell.checkDefaultBrowser", "false"),
                            ("datareporting.policy.dataSubmissionEnabled", "false"),
                            ("app.update.disabledForTesting", "true")):
            prefs.write(f'user_pref("{name}", {value});\n')
    port = free_port()
    process = subprocess.Popen([firefox, "--headless", "--no-remote", "--profile", profile,
                                f"--remote-debugging-port={port}", "about:blank"],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env={**os.environ, "MOZ_HEADLESS": "1"})
    wait_for_port(port, process, "Firefox")
    return [process], Bidi(port)


def start_webkit(driver, work):
    """WebKitWebDriver and its MiniBrowser, on an Xvfb of their own (WebKitGTK has no headless mode)."""
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as display_file:
        display = display_file.readline().strip()
    if not display:
        raise Fail("Xvfb did not start")
    port = free_port()
    driver = shutil.which(driver) or driver
    browser = os.path.join(os.path.dirname(os.path.realpath(driver)), "..", "lib", "x86_64-linux-gnu",
                           "webkit2gtk-4.1", "MiniBrowser")
    env = {**os.environ, "DISPLAY": ":" + display, "HOME": work}
    process = subprocess.Popen([driver, f"--port={port}"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        wait_for_port(port, process, "WebKitWebDriver")
        return [process, xvfb], WebDriver(port, os.path.normpath(browser))
    except Exception:
        process.terminate()
        xvfb.terminate()
        raise


def game_over(page):
    """Waits for the enemies to overrun the camp, answers the game-over box, and returns once the
    panel is back."""
    page.wait_for(BOX_OPEN, "the game-over box", timeout=300)
    text = page.js("document.getElementById('boxText').textContent")
    if "Gesamtpunktzahl" not in text or page.js("document.getElementById('boxTitle').textContent") != "Schade...":
        raise Fail(f"unexpected box: {text!r}")
    page.js("(() => { document.getElementById('boxOk').click(); return true; })()")
    page.wait_for(READY, "the panel after the game-over box")


def main_path(page, url, title, measure=None):
    """Load, name, Start, a hit, game over, another game without a reload, the record after one."""
    load_start = time.monotonic()
    page.navigate(url)
    page.wait_for(READY, "the page to load")
    if not isinstance(page, DevTools) and not page.errors:
        page.watch_errors()
    if page.js(RECORD_TEXT) != EMPTY_RECORD:
        raise Fail(f"a fresh profile's panel shows {page.js(RECORD_TEXT)!r}")
    to_title = start_game(page, title, load_start)
    print(f"{page.name}: load to title menu: {to_title:.2f} s")
    if measure:
        measure("title")
    if page.js(STORED_RECORD) is not None:
        raise Fail("a fresh profile already holds a record")
    start_round(page, title)
    print(f"{page.name}: round started by a click, HUD shown")
    shoot_an_enemy(page, (250, 310))
    # The crosshair out of the enemies' way, over the HUD: a button that a loaded machine let go
    # of late must not keep firing into the field and hold off the game over.
    page.mouse("mouseMoved", *on_page(page, 5, 5))
    print(f"{page.name}: a shot fired at an enemy")
    if measure:
        measure("round")
    game_over(page)
    record = page.js(STORED_RECORD)
    if not record:
        raise Fail("no record in the browser's storage after the game-over box")
    shown = page.js(RECORD_TEXT)
    if not shown.startswith("Last game:\n\n>Tester<\nScore: ") or page.js("document.getElementById('panelName').value") != "Tester":
        raise Fail(f"after the game the panel shows {shown!r}")
    print(f"{page.name}: game over; the panel shows the record ({len(record)} bytes stored)")

    # Another game without a reload: the name question offers the saved name; Escape stores
    # nothing. By the mouse in every engine: touch has its own path (Chromium's phone).
    via = "mouse"
    start_game(page, title, time.monotonic(), offered="Tester", via=via)
    start_round(page, title, via=via)
    page.key("Escape", "Escape", 27)
    page.wait_for(READY, "Escape to end the game and show the panel")
    if page.js(STORED_RECORD) != record:
        raise Fail("ending with Escape changed the record")
    print(f"{page.name}: another game without a reload, started by {via}, ended with Escape; the record is unchanged")

    page.reload()
    page.wait_for(READY, "the reloaded page")
    if page.js(STORED_RECORD) != record or page.js(RECORD_TEXT) != shown:
        raise Fail(f"after a reload the panel shows {page.js(RECORD_TEXT)!r}, not {shown!r}")
    print(f"{page.name}: after a reload the panel shows the stored record")


def full_screen(page):
    """The page's button enters full screen and leaves it."""
    page.set_viewport(800, 624)
    page.reload()
    page.wait_for(READY, "the page to load")
    for entered in (True, False):
        page.click(*element_centre(page, "fullscreen"), hold=0.05)
        page.wait_for(f"(document.fullscreenElement !== null) === {str(entered).lower()}",
                      "full screen to be " + ("entered" if entered else "left"), timeout=10)
    print(f"{page.name}: the button entered full screen and left it")


def screen_choice(page, title):
    """The screen the page picks for a window: the largest the window shows without shrinking,
    shown pixel for pixel."""
    for width, height, index in ((1920, 1080, 2), (1280, 820, 1), (1024, 600, 0)):
        page.set_viewport(width, height)
        page.wait_for(f"document.getElementById('panelMode').value === '{index}'",
                      f"the {width} x {height} window to pick screen {index}", timeout=10)
    page.set_viewport(1920, 1080)
    page.wait_for("document.getElementById('panelMode').value === '2'", "screen 2 again", timeout=10)
    press(page, "mouse", *element_centre(page, "play"), hold=0.05)
    page.wait_for(BOX_OPEN, "the name question")
    page.key("Enter", "Enter", 13, hold=0.05, text="\r")
    size = page.wait_for("""(() => { const c = document.getElementById('canvas');
        return c.width === 1680 && c.height === 1050 && [c.style.width, c.style.height, c.style.imageRendering]; })()""",
                         "the 1680 x 1050 screen")
    if size[:2] != ["1680px", "1050px"]:
        raise Fail(f"the 1680 x 1050 screen is shown at {size} in a 1920 x 1080 window")
    time.sleep(0.5)
    page.key("Escape", "Escape", 27)
    page.wait_for(READY, "Escape to end the game")
    print(f"{page.name}: 1920 x 1080 picks 1680 x 1050 shown pixel for pixel, 1280 x 820 picks 1024 x 768, 1024 x 600 picks 800 x 600")


def touch_path(page, url, title, screenshots):
    """A phone held sideways (844 x 390, touch): Start by a tap, a round by a tap on the game's
    start button, a hit by a held finger, the game ended by the page's Esc key."""
    page.set_viewport(390, 844, mobile=True, touch=True)
    page.navigate(url)
    page.wait_for(READY, "the page on a phone")
    if page.js("document.getElementById('rotate').hidden") or page.js("document.getElementById('touchKeys').hidden"):
        raise Fail("held upright, the page shows no hint to turn the phone or no touch keys")
    if screenshots:
        page.screenshot(os.path.join(screenshots, "phone-portrait-panel.png"))
    page.set_viewport(844, 390, mobile=True, touch=True)
    page.wait_for("document.getElementById('rotate').hidden", "the hint to go when held sideways", timeout=10)
    if "Finger" not in page.js("document.getElementById('panelHelp').textContent"):
        raise Fail("the help on a touch screen does not speak of touch")
    start_game(page, title, time.monotonic(), offered="Tester", via="touch")
    if screenshots:
        page.screenshot(os.path.join(screenshots, "phone-title.png"))
    start_round(page, title, via="touch")
    print(f"{page.name}: on a phone, Start and the round's start by a tap")
    shoot_an_enemy(page, (250, 310), via="touch")
    if screenshots:
        page.screenshot(os.path.join(screenshots, "phone-round.png"))
    print(f"{page.name}: on a phone, a held finger shot an enemy")
    page.tap(*element_centre(page, "keyEscape"), hold=0.2)
    page.wait_for(READY, "the page's Esc key to end the game")
    print(f"{page.name}: the page's Esc key ended the game")


def run(args, work):
    title = native_title_frame(args.title_frame, args.game_folder, work)
    server = serve(args.site)
    url = f"http://127.0.0.1:{server.server_address[1]}/index.html"
    if args.engine == "firefox":
        processes, page = start_firefox(args.browser, os.path.join(work, "profile"))
    elif args.engine == "webkit":
        processes, page = start_webkit(args.browser, work)
    else:
        process, page = start_chromium(args.browser, os.path.join(work, "profile"))
        processes = [process]
    try:
        if isinstance(page, DevTools):
            for domain in ("Runtime", "Log", "Page"):
                page.call(f"{domain}.enable")
        # The canvas at 1:1 under the controls line, whatever the browser's frame takes.
        page.set_viewport(WIDTH, HEIGHT + 24)

        def measure(where):
            time.sleep(5 if where == "title" else 2)  # past the start's compiling and loading
            print(f"tab CPU in the {where}: {100 * tab_cpu(processes[0], 10):.1f} % of a core")

        main_path(page, url, title, measure if args.measure else None)
        # Headless Firefox does not enter full screen at all.
        if not isinstance(page, Bidi):
            full_screen(page)
        if isinstance(page, DevTools):
            screen_choice(page, title)
            touch_path(page, url, title, args.screenshots)

        errors = page.errors + (page.collected_errors() if not isinstance(page, DevTools) else [])
        if errors:
            raise Fail("console errors:\n  " + "\n  ".join(errors))
        if args.measure:
            for name, (raw, packed) in page_weight(args.site).items():
                print(f"{name}: {raw / 1e6:.2f} MB, {packed / 1e6:.2f} MB gzip")
    except Fail:
        try:
            # Whether the game's frames still run, and what the page believes of its visibility.
            paced = page.js("Module._kromPacedFrames()")
            time.sleep(1)
            print(f"{page.name}: frames paced {paced}, a second later {page.js('Module._kromPacedFrames()')}; "
                  f"visibility {page.js('document.visibilityState')}", file=sys.stderr)
        except Exception as error:
            print(f"{page.name}: the page did not answer: {error}", file=sys.stderr)
        if page.console:
            print("page console:\n  " + "\n  ".join(page.console[-40:]), file=sys.stderr)
        if args.screenshots:
            try:
                page.screenshot(os.path.join(args.screenshots, f"failure-{args.engine}.png"))
            except Exception:
                pass
        raise
    finally:
        page.close()
        for process in processes:
            process.terminate()
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                process.kill()
        server.shutdown()


ENGINES = {"chromium": "chromium", "firefox": "firefox-esr", "webkit": "WebKitWebDriver"}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", required=True)
    parser.add_argument("--title-frame", required=True, help="the desktop build's web_title_frame")
    parser.add_argument("--game-folder", required=True, help="the desktop game folder with files/")
    parser.add_argument("--engine", choices=sorted(ENGINES), default="chromium")
    parser.add_argument("--browser", help="the engine's program: chromium, firefox-esr or WebKitWebDriver")
    parser.add_argument("--chromium", help=argparse.SUPPRESS)  # the older name of --browser for Chromium
    parser.add_argument("--screenshots", help="a folder for the phone's screenshots (and one on failure)")
    parser.add_argument("--measure", action="store_true")
    args = parser.parse_args()
    args.browser = args.browser or args.chromium or ENGINES[args.engine]
    for name in ("index.html", "KROM.js", "KROM.wasm", "KROM.data"):
        if not os.path.isfile(os.path.join(args.site, name)):
            print(f"{args.site}/{name} is missing: build the page with ./krom.sh web", file=sys.stderr)
            return 1
    return run_checks(run, args, f"web page in {args.engine}")


def run_checks(checks, args, what):
    """Runs checks(args, work) with a temporary folder of its own; prints the failure or that all
    passed, and returns the exit status."""
    work = tempfile.mkdtemp(prefix="krom-web-")
    try:
        checks(args, work)
    except Fail as failure:
        print(f"FAIL ({what}): {failure}", file=sys.stderr)
        return 1
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print(f"{what}: all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
