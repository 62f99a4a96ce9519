#!/usr/bin/env python3
"""The web build as a player sees it, in headless Chromium: the page is opened on a phone-sized
screen, the finger (touch events through the browser) taps whatever the page says a player would
tap next, the picture during the run must show the road and the crowd, one level is played to its
result screen, and after a reload in the same browser profile the level and the coins are still
there. With --crowd N it measures the frames per second of a run with N soldiers instead.

Usage: web_play.py URL OUT_DIR [--crowd N] [--chromium PATH]"""
import argparse
import json
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import Browser  # noqa: E402
from png import read_png  # noqa: E402

W, H = 405, 720  # CSS pixels of the phone's screen: 9:16, so the canvas fills it


def looks_like(pixel, color, lo=0.35, hi=1.4):
    """`pixel` is `color` lit or shaded (as tests/client/PictureCheck's LooksLike)."""
    p = [c / 255 for c in pixel]
    cc = sum(c * c for c in color)
    if cc < 1e-6:
        return sum(p) < 0.1
    s = sum(a * b for a, b in zip(p, color)) / cc
    if s < lo or s > hi:
        return False
    return max(abs(a - b * s) for a, b in zip(p, color)) < 0.09


def count_like(rows, colors, y0, y1):
    n = 0
    for row in rows[y0:y1]:
        for px in row[::2]:
            if any(looks_like(px, c) for c in colors):
                n += 1
    return n * 2


def distinct(rows):
    return len({(r >> 3, g >> 3, b >> 3) for row in rows for (r, g, b) in row})


class Player:
    def __init__(self, browser):
        self.b = browser

    def probe(self):
        return self.b.evaluate("typeof Module !== 'undefined' && Module.calledRun && Module.qtProbe "
                               "? Module.qtProbe() : null") or {}

    def canvas(self):
        return self.b.evaluate("(() => { const r = document.getElementById('canvas')"
                               ".getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; })()")

    def tap_game(self, x, y):
        left, top, w, h = self.canvas()
        self.b.tap(left + x / 720 * w, top + (1 - y / 1280) * h)

    def until(self, what, seconds, done, act=True):
        """Probes until `done(probe)`, tapping the page's next control on the way (once a second at
        most, so an opening popup has its moment)."""
        deadline, last_tap = time.time() + seconds, 0
        while time.time() < deadline:
            p = self.probe()
            if p and done(p):
                return p
            nxt = p.get("next")
            if act and nxt and time.time() - last_tap > 1.0:
                print(f"  tap: {nxt['what']}", flush=True)
                self.tap_game(nxt["x"], nxt["y"])
                last_tap = time.time()
            time.sleep(0.2)
        raise SystemExit(f"web-test: {what} did not happen within {seconds} s; last probe {json.dumps(p)}")


def check_run_picture(path, p):
    _, height, rows = read_png(open(path, "rb").read())
    width = len(rows[0])
    errors = []
    if distinct(rows) <= 20:
        errors.append("the running picture is blank")
    crowd = p.get("crowd") or []
    lower = (height // 2, height)
    # The road under the crowd: one lit surface fills much of the lower half (the level's light
    # tints it, so its colour is taken from the picture, not from the material).
    from collections import Counter
    shades = Counter((r >> 4, g >> 4, b >> 4) for row in rows[lower[0]:] for (r, g, b) in row)
    (surface, n), = shades.most_common(1)
    if n <= width * height // 10:
        errors.append(f"no surface fills the lower half (the most common colour covers {n} pixels)")
    if surface == (0, 0, 0):
        errors.append("the lower half is the black background")
    # And that surface is the road in the background's floor, which the track's platforms wear.
    road = p.get("road") or []
    if not road:
        errors.append("the probe has no road colours")
    else:
        n = count_like(rows, road, *lower)
        if n <= width * height // 10:
            errors.append(f"the road's colours fill too little of the lower half ({n} pixels)")
    if not crowd:
        errors.append("the probe has no crowd colours")
    else:
        below = count_like(rows, crowd, *lower)
        above = count_like(rows, crowd, 0, height // 4)
        if below <= 40:
            errors.append(f"no crowd colour in the lower half ({below} pixels)")
        if above >= below:
            errors.append("more crowd colour at the top than in the lower half")
    return errors


def check_fetch(b, url):
    """The game's HTTP client in the page: an answer, an HTTP error, no answer, a refused scheme."""
    origin = url.rsplit("/", 1)[0] + "/"
    asks = [origin + "index.html", origin + "no-such-file", "http://127.0.0.1:9/", "ftp://127.0.0.1/x"]
    for a in asks:
        b.evaluate(f"Module.qtFetch({json.dumps(a)})")
    got = b.wait_for(f"Module.qtFetched().length >= {len(asks)} && Module.qtFetched()", 20)
    if not got:
        raise SystemExit("web-test: the fetches did not complete")
    by = {r["url"]: r for r in got}
    ok, missing, dead, refused = (by.get(a, {}) for a in asks)
    errors = []
    if not (ok.get("status") == 200 and ok.get("bytes", 0) > 0 and not ok.get("networkError") and not ok.get("httpError")):
        errors.append(f"the page itself: {ok}")
    if not (missing.get("status") == 404 and missing.get("httpError") and not missing.get("networkError")):
        errors.append(f"a missing file: {missing}")
    if not dead.get("networkError"):
        errors.append(f"a closed port: {dead}")
    if not (refused.get("networkError") and "http" in refused.get("error", "")):
        errors.append(f"an ftp URL: {refused}")
    if errors:
        raise SystemExit("web-test: fetch: " + "; ".join(errors))
    print("web-test: fetch: an answer, an HTTP error, no answer and a refused URL come back as such", flush=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("url")
    ap.add_argument("out")
    ap.add_argument("--crowd", type=int, default=0)
    ap.add_argument("--query", default="", help="more of the page's settings, as msaa=0")
    ap.add_argument("--chromium", default="chromium")
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    profile = os.path.join(args.out, "profile")
    log = open(os.path.join(args.out, "chromium.log"), "w")
    b = Browser(args.chromium, profile, W, H, log)
    try:
        b.open_page()
        b.phone(W, H)
        p = Player(b)
        query = f"?seed=7&fresh=1" + (f"&crowd={args.crowd}" if args.crowd else "") + \
            (f"&{args.query}" if args.query else "")
        b.goto(args.url + query)
        if b.evaluate("typeof Module !== 'undefined' && !!Module.qtAudio"):
            raise SystemExit("web-test: the page made sound before the first tap")
        p.until("the home screen", 90, lambda q: q.get("home"))
        print("web-test: home screen up", flush=True)
        if not args.crowd:
            check_fetch(b, args.url)
        running = p.until("the run", 30, lambda q: not q.get("home") and q.get("soldiers", 0) > 0 and
                          not q.get("next"))
        if args.crowd:
            p.until(f"a crowd of {args.crowd}", 10, lambda q: q.get("soldiers", 0) >= args.crowd * 0.9, act=False)
            time.sleep(2)  # the frames of the growth are not the steady state
            samples = []
            for _ in range(5):
                time.sleep(1.0)
                q = p.probe()
                samples.append((q.get("fps", 0), q.get("soldiers", 0), q.get("gameMs", 0), q.get("drawMs", 0)))
            shot = os.path.join(args.out, f"web-crowd-{args.crowd}.png")
            b.screenshot(shot)
            mid = sorted(samples)[len(samples) // 2]
            print(f"web-test: {mid[0]:.1f} frames per second with {samples[-1][1]} soldiers (median of 5 s; "
                  f"game step {mid[2]:.1f} ms, drawing calls {mid[3]:.1f} ms a frame); {shot}")
            return 0
        audio = b.evaluate("Module.qtAudio ? Module.qtAudio.state : 'none'")
        if audio != "running":
            raise SystemExit(f"web-test: after the first taps the sound is {audio}, not running")
        time.sleep(2.5)
        running = p.probe()
        shot = os.path.join(args.out, "web-run.png")
        b.screenshot(shot)
        errors = check_run_picture(shot, running)
        if errors:
            raise SystemExit("web-test: " + "; ".join(errors) + f" (picture {shot})")
        print(f"web-test: the run shows the road and the crowd ({running.get('soldiers')} soldiers, "
              f"{running.get('fps', 0):.0f} fps); {shot}", flush=True)
        # On to the result: the grid's start button, then "no thanks", then the next home screen.
        before = p.probe()
        p.until("the level's end", 240, lambda q: q.get("home") and q.get("coins", 0) > before.get("coins", 0))
        time.sleep(1.5)  # the store flushes on its own rules; IndexedDB is written after that
        kept = p.probe()
        b.screenshot(os.path.join(args.out, "web-home.png"))
        print(f"web-test: level {kept['level']}, {kept['coins']} coins; reloading", flush=True)
        b.goto(args.url + "?seed=8")
        # Ads and gifts that greet a returning player are closed; the home screen is as far as it goes.
        again = p.until("the home screen after the reload", 90, lambda q: q.get("home"))
        if (again["level"], again["coins"]) != (kept["level"], kept["coins"]):
            raise SystemExit(f"web-test: after the reload level {again['level']} and {again['coins']} coins, "
                             f"not level {kept['level']} and {kept['coins']} coins")
        print(f"web-test: after the reload: level {again['level']}, {again['coins']} coins: kept")
        return 0
    finally:
        if b.console:
            with open(os.path.join(args.out, "console.log"), "w") as f:
                f.write("\n".join(b.console) + "\n")
        b.close()


if __name__ == "__main__":
    sys.exit(main())
