#!/usr/bin/python3
"""The page's pace, its canvas and its life without a connection, in headless Chromium.

On a fresh profile: the title frame equals the desktop build's (the page drew the pictures
itself), and while the title menu stands still it puts nothing on the canvas and sleeps; a round
sets one timer a frame and, left alone, ends in the game-over box no later than its frames take
at 60 frames per second;
then, with the web server gone, a reload still starts the game (the service worker keeps the
page, the browser's storage the pictures), shows the same title frame and still holds the
record. Timings as such are the benchmark's (bench/web/page_bench.py).
"""
import argparse
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import web_test  # noqa: E402
from web_test import BOX_OPEN, READY, STORED_RECORD, Fail  # noqa: E402

PACED = "Module._kromPacedFrames()"
PUTS = "Module.kromCanvas.puts"
CONTROLLED = "!!(navigator.serviceWorker && navigator.serviceWorker.controller)"


def still_title_sleeps(page):
    """A title menu left alone puts nothing on the canvas and sleeps until input (waking a few
    times a second at most); a move of the pointer wakes it and reaches the canvas."""
    time.sleep(3)  # the start-up's fire lock, a worker that the frames keep waking for, ends first
    frames, puts = page.js(PACED), page.js(PUTS)
    time.sleep(1.5)
    frames_after, puts_after = page.js(PACED), page.js(PUTS)
    if puts_after != puts:
        raise Fail(f"identical frames put {puts_after - puts} rectangles on the canvas")
    if frames_after - frames > 15:
        raise Fail(f"the still title menu ran {frames_after - frames} frames in 1.5 s instead of sleeping")
    page.mouse("mouseMoved", *web_test.on_page(page, 300, 200))
    page.wait_for(f"Module.kromCanvas.puts > {puts_after}", "the pointer's move to reach the canvas", timeout=10)
    print(f"title menu: {frames_after - frames} frames in 1.5 s left alone, nothing put on the canvas; "
          "a pointer move drawn at once")


# Counts the page's timers from now on (the page's own setTimeout kept, and put back by UNCOUNT).
COUNT_TIMERS = """(() => {
    const set = window.setTimeout;
    window.kromTimers = {count: 0, set: set};
    window.setTimeout = function (...args) { window.kromTimers.count += 1; return set.apply(this, args); };
    return true;
})()"""
UNCOUNT_TIMERS = "(() => { window.setTimeout = window.kromTimers.set; return window.kromTimers.count; })()"


def one_timer_a_frame(page):
    """A frame of a round sets one timer of the page's, the wait for its slot, and the game goes
    on from that timer's own task: no further turn of the page waits after it."""
    frames = page.js(PACED)
    page.js(COUNT_TIMERS)
    time.sleep(2)
    timers = page.js(UNCOUNT_TIMERS)
    frames = page.js(PACED) - frames
    print(f"round: {timers} timers set in {frames} frames")
    if timers > frames * 1.25:
        raise Fail(f"a round's frames set {timers} timers in {frames} frames: something waits twice a frame")


def round_at_full_speed(page, title):
    web_test.start_round(page, title)
    begun, frames = time.monotonic(), page.js(PACED)
    one_timer_a_frame(page)
    page.wait_for(BOX_OPEN, "the game-over box", timeout=240)
    seconds, frames = time.monotonic() - begun, page.js(PACED) - frames
    # The box comes after a number of frames that depends on the enemies' luck; at 60 frames
    # per second those frames take frames / 60 s, and a page that falls behind takes longer.
    allowed = frames / 60 * 1.1 + 0.5
    print(f"round: game over after {frames} frames in {seconds:.1f} s")
    if seconds > allowed:
        raise Fail(f"the round took {seconds:.1f} s for {frames} frames ({frames / seconds:.1f} per second)")
    if "Gesamtpunktzahl" not in page.js("document.getElementById('boxText').textContent"):
        raise Fail("the box after the round is not the game-over box")
    page.js("document.getElementById('boxOk').click()")
    page.wait_for("Module.kromEnded === true", "the game to end after the game-over box")


def run(args, work):
    title = web_test.native_title_frame(args.title_frame, args.game_folder, work)
    server = web_test.serve(args.site)
    url = f"http://127.0.0.1:{server.server_address[1]}/index.html"
    process, page = web_test.start_chromium(args.chromium, os.path.join(work, "profile"))
    try:
        for domain in ("Runtime", "Log", "Page"):
            page.call(f"{domain}.enable")
        page.call("Emulation.setDeviceMetricsOverride", width=web_test.WIDTH, height=web_test.HEIGHT + 24,
                  deviceScaleFactor=1, mobile=False)
        page.call("Page.navigate", url=url)
        web_test.start_game(page, title, time.monotonic())
        print("title frame equals the desktop's (pictures drawn by the page)")
        still_title_sleeps(page)
        round_at_full_speed(page, title)
        record = page.js(STORED_RECORD)
        if not record:
            raise Fail("no record in the browser's storage after the game-over box")

        # Without the web server: the service worker and the browser's storage start the game.
        page.wait_for(CONTROLLED, "the service worker to keep the page", timeout=60)
        server.shutdown()
        server.server_close()
        server = None
        page.call("Page.reload")
        page.wait_for(READY, "the page to load without a connection")
        if page.js(STORED_RECORD) != record:
            raise Fail("the record did not survive the reload")
        # The name given in the first game was saved: the question offers it now.
        web_test.start_game(page, title, time.monotonic(), offered="Tester")
        print("without a connection: the page reloaded, the title frame equals the desktop's, the record is kept")
        if page.errors:
            raise Fail("console errors:\n  " + "\n  ".join(page.errors))
    except Fail:
        if page.console:
            print("page console:\n  " + "\n  ".join(page.console[-40:]), file=sys.stderr)
        raise
    finally:
        page.socket.close()
        process.terminate()
        try:
            process.wait(timeout=10)
        except Exception:
            process.kill()
        if server:
            server.shutdown()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", required=True)
    parser.add_argument("--title-frame", required=True, help="the desktop build's web_title_frame")
    parser.add_argument("--game-folder", required=True, help="the desktop game folder with files/")
    parser.add_argument("--chromium", default="chromium")
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.site, "service_worker.js")):
        print(f"{args.site} holds no built page: build it with ./krom.sh web", file=sys.stderr)
        return 1
    return web_test.run_checks(run, args, "page speed")


if __name__ == "__main__":
    sys.exit(main())
