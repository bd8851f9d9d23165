#!/usr/bin/env python3
"""Checks how the game's real window behaves on a desktop, under Xvfb with xdotool and Openbox as
the window manager: resized, the HUD's safe panel keeps the safe area's margins and a press on a hand
still picks that hand; with the keyboard focus taken away or the window minimised the game stops
(no frames, so no physics) and goes on when it comes back; F11 and Alt+Enter toggle fullscreen,
and a press still picks a hand there; closed in
the middle of winning and saving levels, the preferences always parse and hold a level reached.

  python3 tools/window_behaviour.py [--binary build/debug/app/gripdunk] [--closes 6]

Closing is Openbox's Alt+F4, the window's close request (SIGTERM, which SDL turns into the same
request, when the window cannot be found).
Prints one line per check and exits non-zero when one fails.
"""
import argparse
import json
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_play import Game, report, start_level  # noqa: E402

SIZE = (360, 640)
SAFE = (0, 30, 360, 570)  # margins: 30 at the bottom, 40 at the top


def expected_safe(w, h):
    left, bottom = SAFE[0], SAFE[1]
    right, top = SIZE[0] - SAFE[0] - SAFE[2], SIZE[1] - SAFE[1] - SAFE[3]
    return [left / w, bottom / h, (w - right) / w, (h - top) / h]


def geometry(g):
    out = g._xdo("getwindowgeometry", g.window)
    for line in out.splitlines():
        if "Geometry:" in line:
            w, h = line.split(":")[1].strip().split("x")
            return int(w), int(h)
    return None


def wait_for(cond, timeout):
    end = time.time() + timeout
    while time.time() < end:
        if cond():
            return True
        time.sleep(0.05)
    return cond()


def still_hand(g, k):
    """Waits for hand k to rest between two state lines (a person waits for a swing to end)."""
    def rests():
        with g.lock:
            last = g.lines[-2:]
        return len(last) == 2 and all(l.get("player") and l["player"]["hands"][k].get("px") for l in last) and \
            sum((a - b) ** 2 for a, b in zip(last[0]["player"]["hands"][k]["px"], last[1]["player"]["hands"][k]["px"])) < 9
    return wait_for(rests, 4)


def press_picks(g, k):
    still_hand(g, k)
    s = g.fresh()
    px = s["player"]["hands"][k]["px"]
    g.down(px[0], g.size[1] - px[1])
    picked = g.fresh()["player"]["active"]
    g.up()
    time.sleep(0.4)
    return picked == k


def resize_checks(g, findings):
    for w, h in ((480, 720), (300, 600), (640, 480)):
        g._xdo("windowsize", g.window, w, h)
        report(findings, "the window takes the size %dx%d" % (w, h), wait_for(lambda: geometry(g) == (w, h), 10))
        g.size = (w, h)
        want = expected_safe(w, h)
        ok = wait_for(lambda: g.fresh() and g.current()["ui"]["safe"] and
                      all(abs(a - b) < 0.01 for a, b in zip(g.current()["ui"]["safe"], want)), 10)
        report(findings, "at %dx%d the HUD's safe panel keeps the safe area's margins (%s, want %s)" %
               (w, h, g.current()["ui"]["safe"], [round(x, 3) for x in want]), ok)
        for k in (0, 1):
            report(findings, "at %dx%d a press on hand %d picks it" % (w, h, k), press_picks(g, k))


def stops_and_goes_on(g, findings, what, leave, come_back):
    g._xdo("windowactivate", "--sync", g.window)
    time.sleep(0.5)
    leave()
    # A loaded machine may take a while to deliver the event: wait for the frames to stop.
    end, before = time.time() + 10, -1
    while time.time() < end and g.current()["frame"] != before:
        before = g.current()["frame"]
        time.sleep(1.0)
    time.sleep(1.5)
    report(findings, "%s: the game runs no frames (frame %d, then %d)" % (what, before, g.current()["frame"]),
           g.current()["frame"] == before)
    come_back()
    report(findings, "%s, then back: the game goes on" % what, wait_for(lambda: g.current()["frame"] > before + 10, 10))


def pause_checks(g, findings):
    # Another application's window takes the focus: xev's, the one X client every desktop has.
    other = {}

    def leave():
        other["p"] = subprocess.Popen(["xev", "-geometry", "200x200+0+0", "-name", "other"], env=g.env,
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(50):
            ids = g._xdo("search", "--onlyvisible", "--pid", other["p"].pid)
            if ids:
                g._xdo("windowactivate", ids.split()[0])
                return
            time.sleep(0.1)

    def come_back():
        other["p"].terminate()
        other["p"].wait()
        g._xdo("windowactivate", g.window)

    stops_and_goes_on(g, findings, "focus lost to another window", leave, come_back)
    stops_and_goes_on(g, findings, "minimised", lambda: g._xdo("windowminimize", g.window),
                      lambda: g._xdo("windowactivate", g.window))


def fullscreen_checks(g, findings):
    g._xdo("windowactivate", "--sync", g.window)
    windowed = geometry(g)
    for keys in ("F11", "alt+Return"):
        g._xdo("key", keys)
        full = wait_for(lambda: geometry(g) not in (None, windowed) and geometry(g)[0] >= 1280, 10)
        report(findings, "%s makes the window fullscreen (%s)" % (keys, geometry(g)), full)
        g.size = geometry(g)
        if keys == "F11":
            want = expected_safe(*g.size)
            ok = wait_for(lambda: g.fresh() and all(abs(a - b) < 0.01 for a, b in zip(g.current()["ui"]["safe"], want)), 10)
            report(findings, "fullscreen, the HUD's safe panel keeps the safe area's margins", ok)
            for k in (0, 1):
                report(findings, "fullscreen, a press on hand %d picks it" % k, press_picks(g, k))
        g._xdo("key", keys)
        back = wait_for(lambda: geometry(g) == windowed, 10)
        report(findings, "%s again gives the window back (%s)" % (keys, geometry(g)), back)
        g.size = windowed
    report(findings, "the game still runs after the fullscreen toggles", g.alive())


START = "wait 0.6\ntap 270 300\nwait 0.5\n"
WIN = "win\nwait 1.7\ntap Button_Next\nwait 1\n"


def stored_level(prefs):
    if not os.path.exists(prefs):
        return 1
    with open(prefs) as f:
        return json.load(f).get("LevelSaving", 1)  # a torn file fails here


def close_checks(binary, findings, closes, display_env):
    work = tempfile.mkdtemp(prefix="gripdunk-close-")
    data, script = os.path.join(work, "data"), os.path.join(work, "script.txt")
    prefs = os.path.join(data, "prefs.json")
    with open(script, "w") as f:
        f.write((START + WIN) * 20 + "quit\n")
    rnd = random.Random(5)
    ok, detail = True, ""
    try:
        for i in range(closes):
            before = stored_level(prefs)
            game = subprocess.Popen([binary, "--script", script, "--data-dir", data, "--state-every", "100000",
                                     "--log-level", "error"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                    env=display_env)
            time.sleep(rnd.uniform(2.0, 9.0))
            # The window manager's close (Alt+F4 in Openbox sends the window's close request).
            xdo = lambda *args: subprocess.run(["xdotool"] + [str(x) for x in args], env=display_env,
                                               capture_output=True, text=True).stdout.strip()
            ids = xdo("search", "--onlyvisible", "--pid", game.pid).split()
            if ids:
                xdo("windowactivate", "--sync", ids[0])
                xdo("key", "alt+F4")
            else:
                game.send_signal(signal.SIGTERM)  # SDL turns it into the same quit request
            try:
                out, _ = game.communicate(timeout=30)
            except subprocess.TimeoutExpired:
                game.kill()
                game.communicate()
                ok, detail = False, "close %d: the game did not close within 30 s" % (i + 1)
                break
            completed = set()
            for line in out.decode("utf-8", "replace").splitlines():
                try:
                    e = json.loads(line)
                except ValueError:
                    continue
                if e.get("event") == "sdk.levelCompleted":
                    completed.add(e["arg"])
            try:
                after = stored_level(prefs)
            except ValueError as e:
                ok, detail = False, "close %d left preferences that do not parse (%s)" % (i + 1, e)
                break
            if after not in {before} | {n + 1 for n in completed} or game.returncode != 0:
                ok, detail = False, "close %d: stored level %d after %d and %s, exit %d" % (
                    i + 1, after, before, sorted(completed), game.returncode)
                break
            detail = "last stored level %d" % after
    finally:
        shutil.rmtree(work, ignore_errors=True)
    report(findings, "closed %d times while winning and saving levels, the save always holds (%s)" % (closes, detail), ok)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--binary", default="build/debug/app/gripdunk")
    ap.add_argument("--closes", type=int, default=6)
    a = ap.parse_args()
    findings = []
    g = Game(a.binary, 1, 1, size=SIZE, every=3, extra=["--safe-area", ",".join(map(str, SAFE))], wm="openbox")
    try:
        # The window's own icon, for the task bar and Alt+Tab: content/icon.png, 128 pixels square.
        icon = subprocess.run(["xprop", "-id", g.window, "_NET_WM_ICON"], env=g.env, capture_output=True,
                              text=True).stdout
        report(findings, "the window carries the game's icon", "Icon (128 x 128)" in icon)
        start_level(g, findings)
        resize_checks(g, findings)
        pause_checks(g, findings)
        fullscreen_checks(g, findings)
        close_checks(a.binary, findings, a.closes, g.env)
    finally:
        g.close()
    failed = [w for w, ok in findings if not ok]
    print("window behaviour: %d checks, %d failed" % (len(findings), len(failed)))
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
