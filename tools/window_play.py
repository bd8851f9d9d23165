#!/usr/bin/env python3
"""Plays gripdunk in its real window with the mouse, as a person does: under Xvfb, with
xdotool pressing, dragging and releasing in the window, ImageMagick's `import` looking at it, and
the game's --state-every lines telling what happened. Checks what a player would hit: presses
that select no hand, popups whose buttons do not answer, a camera that loses the figure, a game
that stops answering.

  python3 tools/window_play.py [--binary build/release/app/gripdunk] [--scenario level1|popups|random|climb]
                               [--seed 1] [--seconds 120] [--shots DIR] [--level N] [--screen WxH] [--dpi D]

Scenarios:
  level1   plays level 1 by mouse: takes the hanging ball, climbs to the basket, dunks, taps
           "Next" on the win popup.
  popups   opens and closes the settings popup and flips its toggles, loses level 2 by waiting
           and taps the failure popup's restart, wins level 1 again and taps "Next".
  random   random presses and drags (most on the hands, some on the settings button) for --seconds,
           on --level (default 1 to 6 by seed); the level popups' buttons are tapped after a
           while. Every state line is checked: the figure inside its level's box, joints within
           0.3, hands within 1.15 arm lengths of the chest, the camera still while a hand is
           aimed; every press on a still hand must pick it; nothing may log a warning.
  climb    plays a training level (--level, default 4) to its dunk by mouse and taps "Next".
Prints one line per finding and a summary; exits non-zero when something did not answer.
"""
import argparse
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
HAND = (255, 211, 77)  # the player's hands, #ffd34d
WORLD_PER_INCH = 2.5   # the drag multiplier: a drag of one inch moves the desired point 2.5 units


class Game:
    def __init__(self, binary, level, seed, size=(360, 640), dpi=160, every=6, extra=(), wm=None):
        self.size = size
        self.lines = []  # every state line, for the checks that look at all of them
        self.dpi = dpi
        self.verbose = False
        self.data = tempfile.mkdtemp(prefix="gripdunk-window-")
        # Xvfb picks a free display and writes its number: other runs (ours or anyone's) may
        # hold any fixed one, and two games in one display press each other's windows.
        screen = "%dx%dx24" % (max(1280, size[0] + 64), max(1024, size[1] + 64))
        rfd, wfd = os.pipe()
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(wfd), "-screen", "0", screen, "-nolisten", "tcp"],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, pass_fds=(wfd,))
        os.close(wfd)
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(rfd, 16)
            if not chunk:
                break
            number += chunk
        os.close(rfd)
        self.display = ":%d" % int(number)
        env = dict(os.environ, DISPLAY=self.display, SDL_AUDIODRIVER="dummy")
        env.pop("SDL_VIDEODRIVER", None)
        # A window manager, for what only one gives a window: fullscreen, minimising.
        self.wm = None
        if wm:
            self.wm = subprocess.Popen([wm], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            for _ in range(300):
                if "window id" in subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=env,
                                                 capture_output=True, text=True).stdout:
                    break
                time.sleep(0.05)
        self.proc = subprocess.Popen([binary, "--level", str(level), "--seed", str(seed), "--screen", "%dx%d" % size,
                                      "--dpi", str(dpi), "--state-every", str(every), "--log-level", "warning",
                                      "--data-dir", self.data] + list(extra), stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                     text=True, env=env)
        self.env = env
        self.state = None
        self.events = []
        self.lock = threading.Lock()
        threading.Thread(target=self._read, daemon=True).start()
        self.window = self._find_window()

    def _read(self):
        for line in self.proc.stdout:
            try:
                e = json.loads(line)
            except ValueError:
                continue
            with self.lock:
                if "event" in e:
                    self.events.append(e)
                else:
                    self.state = e
                    self.lines.append(e)

    def _xdo(self, *args):
        return subprocess.run(["xdotool"] + [str(a) for a in args], env=self.env, capture_output=True,
                              text=True).stdout.strip()

    def _find_window(self):
        for _ in range(100):
            out = self._xdo("search", "--onlyvisible", "--pid", self.proc.pid)
            if out:
                return out.split()[0]
            time.sleep(0.2)
        raise RuntimeError("the game's window did not show")

    def alive(self):
        return self.proc.poll() is None

    def close(self):
        if self.alive():
            self.proc.terminate()
            try:
                self.proc.wait(5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
        if self.wm:
            self.wm.terminate()
            self.wm.wait()
        self.xvfb.terminate()
        shutil.rmtree(self.data, ignore_errors=True)

    # Time and events ---------------------------------------------------------------------------
    def now(self):
        with self.lock:
            return self.state["t"] if self.state else 0.0

    def seen(self, name, arg=None, since=0):
        with self.lock:
            return any(e["event"] == name and (arg is None or e.get("arg") == arg) for e in self.events[since:])

    def mark(self):
        with self.lock:
            return len(self.events)

    def wait_event(self, name, timeout, arg=None, since=0):
        end = time.time() + timeout
        while time.time() < end and self.alive():
            if self.seen(name, arg, since):
                return True
            time.sleep(0.05)
        return False

    def current(self):
        with self.lock:
            return self.state

    def fresh(self, timeout=2.0):
        """The first state line written after now (the window runs at its own pace)."""
        with self.lock:
            frame = self.state["frame"] if self.state else -1
        end = time.time() + timeout
        while time.time() < end and self.alive():
            with self.lock:
                if self.state and self.state["frame"] > frame:
                    return self.state
            time.sleep(0.01)
        return self.current()

    # The mouse ---------------------------------------------------------------------------------
    def move(self, x, y):
        self._xdo("mousemove", "--window", self.window, int(round(x)), int(round(y)))

    def down(self, x, y):
        self.move(x, y)
        self._xdo("mousedown", 1)

    def up(self):
        self._xdo("mouseup", 1)

    def tap(self, x, y):
        self.down(x, y)
        time.sleep(0.08)
        self.up()

    def ui(self, fx, fy):
        """A point of the window from anchors measured from the bottom-left, as the UI has them."""
        return fx * self.size[0], (1.0 - fy) * self.size[1]

    # The eyes ----------------------------------------------------------------------------------
    def shot(self, path=None):
        try:
            raw = subprocess.run(["import", "-window", self.window, "-depth", "8", "ppm:-"], env=self.env,
                                 capture_output=True).stdout
        except FileNotFoundError:
            raw = b""
        # Without a picture the header loop below would never end.
        if not raw.startswith(b"P6"):
            raise RuntimeError("no screenshot of the window: ImageMagick's import is missing (scripts/setup installs it)")
        if path:
            subprocess.run(["convert", "ppm:-", path], input=raw, env=self.env)
        # P6 header: magic, width, height, maxval, each followed by whitespace.
        fields, i = [], 0
        while len(fields) < 4:
            while raw[i:i + 1].isspace():
                i += 1
            j = i
            while not raw[j:j + 1].isspace():
                j += 1
            fields.append(raw[i:j])
            i = j
        w, h = int(fields[1]), int(fields[2])
        return w, h, raw[i + 1:]

    def hands_on_screen(self):
        """Centres of the player's hand-coloured blobs, biggest first."""
        w, h, px = self.shot()
        cells = {}
        for y in range(0, h, 2):
            row = y * w * 3
            for x in range(0, w, 2):
                k = row + x * 3
                r, g, b = px[k], px[k + 1], px[k + 2]
                if r > 140 and 0.70 * r < g < 0.92 * r and b < 0.48 * r:
                    cells.setdefault((x // 12, y // 12), []).append((x, y))
        blobs, seen = [], set()
        for c in cells:
            if c in seen:
                continue
            stack, pts = [c], []
            seen.add(c)
            while stack:
                cx, cy = stack.pop()
                pts += cells[(cx, cy)]
                for n in ((cx + 1, cy), (cx - 1, cy), (cx, cy + 1), (cx, cy - 1)):
                    if n in cells and n not in seen:
                        seen.add(n)
                        stack.append(n)
            if len(pts) >= 4:
                blobs.append((sum(p[0] for p in pts) / len(pts), sum(p[1] for p in pts) / len(pts), len(pts)))
        return sorted(blobs, key=lambda b: -b[2])

    def hand_pixel(self, i):
        """Where hand i is on the screen, in window pixels from the top-left: the state line's
        screen point of the hand (pixels from the bottom-left), else from the screen's blobs."""
        s = self.fresh()
        if s and s.get("player") and s["player"]["hands"][i].get("px"):
            px = s["player"]["hands"][i]["px"]
            return px[0], self.size[1] - px[1]
        return self.hand_blob(i)

    def hand_blob(self, i):
        """Of the hand-coloured blobs (a hint arrow has the same colour), the pair whose offset
        matches the hands' offset in the world."""
        s = self.current()
        blobs = [b for b in self.hands_on_screen() if b[1] > 70]  # not the coin icon up top
        if not s or len(blobs) < 2:
            return None
        ppu = 66.0 * self.size[1] / 640.0  # pixels per world unit in the climbing plane
        a, b = s["player"]["hands"][0]["pos"], s["player"]["hands"][1]["pos"]
        want = ((b[0] - a[0]) * ppu, -(b[1] - a[1]) * ppu)
        best, err = None, 1e9
        for p in blobs:
            for q in blobs:
                if p is q:
                    continue
                e = ((q[0] - p[0]) - want[0]) ** 2 + ((q[1] - p[1]) - want[1]) ** 2
                if e < err:
                    best, err = (p, q), e
        if err > 40 ** 2:
            return None
        return best[i][:2]

    def world_to_window(self, world):
        """Where a point of the climbing plane shows in the window, from the two hands' state-line
        screen points (the view is held at a fixed scale, one drag inch to DragMultiplier units)."""
        s = self.current()
        a = s["player"]["hands"][0]
        ppu = self.dpi / WORLD_PER_INCH
        return a["px"][0] + (world[0] - a["pos"][0]) * ppu, self.size[1] - (a["px"][1] + (world[1] - a["pos"][1]) * ppu)

    def reach_for(self, i, target, hold=2.0):
        """A person's move: press hand i, slide the finger onto the target's screen point (the
        camera holds still while a hand is aimed), keep it there until the hand arrives or
        `hold` seconds pass, release. Returns the hand picked by the press."""
        # A person waits for a swinging hand to come to rest before pressing it.
        end = time.time() + 1.5
        while time.time() < end and self.alive():
            with self.lock:
                last = self.lines[-2:]
            if len(last) == 2 and all(l.get("player") and l["player"]["hands"][i].get("px") for l in last) and \
                    sum((a - b) ** 2 for a, b in zip(last[0]["player"]["hands"][i]["px"],
                                                                  last[1]["player"]["hands"][i]["px"])) < 16:
                break
            time.sleep(0.05)
        at = self.hand_pixel(i)
        if not at:
            return None
        to = self.world_to_window(target)
        self.down(*at)
        picked = self.fresh()["player"]["active"]
        for k in range(1, 13):
            self.move(at[0] + (to[0] - at[0]) * k / 12, at[1] + (to[1] - at[1]) * k / 12)
            time.sleep(0.03)
        end = time.time() + hold
        while time.time() < end and self.alive():
            h = self.current()["player"]["hands"][i]["pos"]
            if ((h[0] - target[0]) ** 2 + (h[1] - target[1]) ** 2) ** 0.5 < 0.15:
                break
            time.sleep(0.05)
        self.up()
        time.sleep(0.3)
        return picked


def level_holds(level_file):
    with open(os.path.join(ROOT, "content", level_file)) as f:
        lvl = json.load(f)
    out = []

    def walk(o, base):
        p = o.get("position", [0, 0, 0])
        pos = [base[0] + p[0], base[1] + p[1], base[2] + p[2]]
        if str(o.get("template", "")).startswith("figures/hold") or any(c.get("type") == "Stickable" for c in o.get("components", [])):
            out.append(pos)
        for c in o.get("children", []):
            walk(c, pos)

    walk(lvl, [0, 0, 0])
    return out


def report(findings, what, ok):
    findings.append((what, ok))
    print(("ok    " if ok else "FAULT ") + what, flush=True)


def start_level(g, findings, since=0):
    ok = g.wait_event("onJumped", 20, since=since)
    report(findings, "the start jump ends and input goes live", ok)
    m = g.mark()
    x, y = g.ui(0.5, 0.25)
    g.tap(x, y)
    report(findings, "a tap closes the start popup and starts the level", g.wait_event("onLevelStarted", 3, since=m))


def training_level(level):
    """A training level's file name and its player basket's position, from the catalogue."""
    name = catalogue()[level - 1]
    with open(os.path.join(ROOT, "content", name)) as f:
        lvl = json.load(f)
    basket = next(c["position"] for c in lvl["children"] if c["name"] == "Basket_Player")
    return name, basket[:2]


def play_level1(g, findings, shots):
    """Level 1, the tutorial, played as the climb scenario plays any training level: take the
    hanging ball, climb to the basket, dunk, tap "Next"."""
    name, basket = training_level(1)
    climb_to_dunk(g, findings, name, basket, 60, shots)


def popups(g, findings, shots):
    start_level(g, findings)
    # The settings button, top right (64 units, 16 and 14 in from the corner, canvas 540 x 960).
    scale = min(g.size[0] / 540.0, g.size[1] / 960.0) ** 0.5 * max(g.size[0] / 540.0, g.size[1] / 960.0) ** 0.5
    bx, by = g.size[0] - (16 + 32) * scale, (14 + 32) * scale
    g.tap(bx, by)
    time.sleep(0.6)
    s = g.current()
    report(findings, "the settings button opens the settings popup", s["settings"]["open"])
    if shots:
        g.shot(os.path.join(shots, "play_window_settings.png"))
    for name, dx in (("music", -130), ("sound", 0), ("vibration", 130)):
        before = g.current()["settings"][name]
        x, y = g.size[0] / 2 + dx * scale, (1 - 0.62) * g.size[1] - 42 * scale
        g.tap(x, y)
        time.sleep(0.4)
        report(findings, "the %s toggle answers a tap" % name, g.current()["settings"][name] != before)
        g.tap(x, y)
        time.sleep(0.4)
        report(findings, "the %s toggle flips back" % name, g.current()["settings"][name] == before)
    g.tap(bx, by)
    time.sleep(0.6)
    report(findings, "the settings button closes the popup again", not g.current()["settings"]["open"])
    # "Restart level" under the toggles plays the same number again from its start.
    level = g.current()["levelNumber"]
    g.tap(bx, by)
    time.sleep(0.6)
    m = g.mark()
    g.tap(g.size[0] / 2, (1 - 0.62) * g.size[1] + 96 * scale)
    report(findings, "Restart level reloads the same level",
           g.wait_event("onLevelRestarted", 3, level, since=m) and g.wait_event("onLevelLoaded", 3, level, since=m))
    start_level(g, findings, since=m)
    # Left alone the opponent wins; the failure popup's restart loads the same level.
    ok = g.wait_event("onLevelFailed", 150)
    report(findings, "the opponent wins a level the player leaves alone", ok)
    time.sleep(1.0)
    if shots:
        g.shot(os.path.join(shots, "play_window_failed.png"))
    m = g.mark()
    x, y = g.ui(0.5, 0.35)
    g.tap(x, y)
    report(findings, "the failure popup's restart loads the same level", g.wait_event("onLevelLoaded", 3, 2, since=m))


def climb_to_dunk(g, findings, level_file, basket, seconds, shots=""):
    """Plays a training level by mouse as a newcomer would: the lower hand reaches for the hold
    nearest the goal within an arm of the other hand, the ball when it is within reach, then
    the ball's hand goes over the basket and the ball drops in."""
    holds = level_holds(level_file)
    start_level(g, findings)
    end = time.time() + seconds
    moves = misses = 0
    while time.time() < end and g.alive() and not g.seen("onGameFinished"):
        s = g.current()
        hs = s["player"]["hands"]
        ball = s["ball"]["pos"]
        held = s["ball"]["holder"] == "player"
        holding = [k for k in (0, 1) if hs[k]["holds"]]
        if held:
            ball_hand = min((0, 1), key=lambda k: sum((a - b) ** 2 for a, b in zip(hs[k]["pos"][:2], ball[:2])))
        if len(holding) == 1:
            mover = 1 - holding[0]
        elif held and len(holding) == 2:
            mover = 1 - ball_hand if hs[1 - ball_hand]["pos"][1] < hs[ball_hand]["pos"][1] - 0.5 else ball_hand
        else:
            mover = min((0, 1), key=lambda k: hs[k]["pos"][1])
        anchor = hs[1 - mover]["pos"]
        dist = lambda p: ((p[0] - anchor[0]) ** 2 + (p[1] - anchor[1]) ** 2) ** 0.5
        over = (basket[0] - 0.2, basket[1] + 1.0)
        if not held and dist(ball) < 2.6:
            target, goal = ball[:2], ball
        elif held and mover == ball_hand and dist(over) < 2.6:
            target, goal = over, over
        else:
            goal = basket if held else ball
            near = [h for h in holds if 0.6 < dist(h) < 1.9 and
                    ((h[0] - hs[mover]["pos"][0]) ** 2 + (h[1] - hs[mover]["pos"][1]) ** 2) > 0.09]
            target = min(near or holds, key=lambda h: (h[0] - goal[0]) ** 2 + (h[1] - goal[1]) ** 2)[:2]
        moves += 1
        if g.reach_for(mover, target) != mover:
            misses += 1
            print("  t=%.1f the press on hand %d picked no hand%s" % (g.now(), mover, " (it holds the ball)" if held and
                                                                     mover == ball_hand else ""), flush=True)
            if shots:
                g.shot(os.path.join(shots, "climb_miss_%.0f.png" % g.now()))
    report(findings, "the level is won by mouse (%d moves, %d presses that missed their hand)" % (moves, misses),
           g.seen("onGameFinished", 0))
    if shots:
        g.shot(os.path.join(shots, "play_window_%s_won.png" % os.path.splitext(os.path.basename(level_file))[0]))
    report(findings, "every press on a hand picked it", misses == 0)
    m = g.mark()
    ok = g.wait_event("onLevelCompleted", 4)
    time.sleep(0.8)
    g.tap(*g.ui(0.5, 0.35))
    report(findings, "the win popup's Next loads the next level", ok and g.wait_event("onLevelLoaded", 3, since=m))


def catalogue():
    with open(os.path.join(ROOT, "content", "scene.json")) as f:
        text = f.read()
    i = text.index('"m_Levels"')
    names = text[text.index("[", i) + 1:text.index("]", i)]
    return [n.strip().strip('"').lstrip("@") for n in names.split(",")]


def level_box(number, levels):
    """The inside of level NUMBER's closed box (walls, floor, ceiling) as (x0, x1, y0, y1), or None
    past the catalogue (a random pick)."""
    if not number or number > len(levels):
        return None
    with open(os.path.join(ROOT, "content", levels[number - 1])) as f:
        lvl = json.load(f)
    parts = {c["name"]: c for c in lvl.get("children", [])}

    def face(name, axis, sign):
        c = parts[name]
        size = next(k["size"] for k in c["components"] if k["type"] == "BoxCollider")
        return c["position"][axis] + sign * size[axis] / 2

    return face("WallLeft", 0, 1), face("WallRight", 0, -1), face("Floor", 1, 1), face("Ceiling", 1, -1)


REACH = 1.65  # a hand's distance to the chest with the arm straight


def check_lines(g, findings):
    """What every state line of the run must show: the figure inside its level, in one piece,
    and a camera that stays put while a hand is aimed."""
    levels = catalogue()
    out_of_box, worst_gap, over_005, worst_reach, lines = [], 0.0, 0, 0.0, 0
    drift, prev = 0.0, None
    ppu = g.dpi / WORLD_PER_INCH
    for s in g.lines:
        p = s.get("player")
        if not p:
            prev = None
            continue
        lines += 1
        box = level_box(s.get("level"), levels)
        pts = [h["pos"] for h in p["hands"]] + ([p["spine"]] if p.get("spine") else [])
        if box:
            m = 0.35
            for q in pts:
                if not (box[0] - m < q[0] < box[1] + m and box[2] - m < q[1] < box[3] + m):
                    out_of_box.append((s["frame"], s["level"], q))
        worst_gap = max(worst_gap, p.get("gap", 0))
        over_005 += p.get("gap", 0) > 0.05
        if p.get("spine"):
            for h in p["hands"]:
                d = sum((a - b) ** 2 for a, b in zip(h["pos"][:2], p["spine"][:2])) ** 0.5
                worst_reach = max(worst_reach, d)
        # Camera drift while a hand is aimed: consecutive lines of the same level with a hand active.
        if prev and p.get("active") is not None and prev["player"].get("active") == p["active"] and \
                prev.get("level") == s.get("level") and s.get("camera") and prev.get("camera"):
            dt = max(1e-3, s["t"] - prev["t"])
            moved = sum((a - b) ** 2 for a, b in zip(s["camera"][:2], prev["camera"][:2])) ** 0.5
            drift = max(drift, moved * ppu / dt)
        prev = s
    report(findings, "%d state lines: the figure stays inside its level%s" %
           (lines, "" if not out_of_box else " (outside at frame %d, level %s: %s)" % out_of_box[0]), not out_of_box)
    report(findings, "joints hold: widest gap %.3f, %d lines above 0.05" % (worst_gap, over_005), worst_gap <= 0.3)
    report(findings, "hands within reach: farthest hand %.2f from the chest (limit %.2f)" % (worst_reach, 1.15 * REACH),
           worst_reach <= 1.15 * REACH)
    report(findings, "the camera holds while a hand is aimed: at most %.1f px/s" % drift, drift <= 5.0)


def settings_button(g):
    # The settings button, top right (64 units, 16 and 14 in from the corner, canvas 540 x 960).
    scale = min(g.size[0] / 540.0, g.size[1] / 960.0) ** 0.5 * max(g.size[0] / 540.0, g.size[1] / 960.0) ** 0.5
    return g.size[0] - (16 + 32) * scale, (14 + 32) * scale


def random_play(g, findings, seconds, seed, shots=""):
    """Random presses and drags over the whole window, most on a hand, some on the HUD; the
    popups that end a level are left to the random presses for a while, then their button is
    tapped, as a person who looks for it would."""
    rnd = random.Random(seed)
    g.wait_event("onJumped", 20)
    end = time.time() + seconds
    presses = picked = 0
    stuck_active = 0
    popup_since, popup_waits = None, []
    escapes = 0
    sent_away = 0  # the event count when the settings popup was last tapped at or sent away
    while time.time() < end and g.alive():
        s = g.current()
        level_popups = [p for p in s["popups"] if p not in ("Popup_LevelStart", "Popup_Settings")]
        if level_popups:
            popup_since = popup_since or time.time()
            if time.time() - popup_since > 3.0:
                m = g.mark()
                g.tap(*g.ui(0.5, 0.35))  # next or restart
                if g.wait_event("onLevelLoaded", 4, since=m):
                    popup_waits.append(time.time() - popup_since)
                    popup_since = None
                    g.wait_event("onJumped", 10, since=m)
                elif time.time() - popup_since > 15:
                    report(findings, "%s does not answer its button (t=%.1f)" % (level_popups[0], g.now()), False)
                    if shots:
                        g.shot(os.path.join(shots, "trapped_%d.png" % seed))
                    break
                continue
        else:
            popup_since = None
        if "Popup_Settings" in s["popups"] and rnd.random() < 0.3:
            with g.lock:
                opened = [k for k, e in enumerate(g.events) if e["event"] == "Popup_Settings.onOpen"]
                closed = [k for k, e in enumerate(g.events) if e["event"] == "Popup_Settings.onClose"]
            # Escape only on a popup fully open and not yet sent away: one that is closing may be
            # gone when the key lands, and then Escape rightly ends the game.
            fully_open = opened and (not closed or opened[-1] > closed[-1]) and opened[-1] >= sent_away
            if rnd.random() < 0.5 or not fully_open:
                g.tap(*settings_button(g))
            else:
                # A phone player dismisses it with back (Escape here): it closes, the game goes on.
                g._xdo("key", "Escape")
                escapes += 1
            sent_away = g.mark()
            time.sleep(0.6)
            continue
        r = rnd.random()
        if r < 0.6 and s.get("player"):
            k = rnd.randint(0, 1)
            at = g.hand_pixel(k)
            if not at or not (2 < at[0] < g.size[0] - 2 and 2 < at[1] < g.size[1] - 2):
                continue
            popup_open = bool([p for p in s["popups"] if p != "Popup_LevelStart"])
            # A hand that moves fast between state lines is pressed where it was, not where it
            # is: such presses are made but not counted.
            with g.lock:
                last = g.lines[-2:]
            still = len(last) == 2 and all(l.get("player") and l["player"]["hands"][k].get("px") for l in last) and \
                sum((a - b) ** 2 for a, b in zip(last[0]["player"]["hands"][k]["px"], last[1]["player"]["hands"][k]["px"])) < 16
            g.down(*at)
            st = g.fresh()
            sc = st.get("score") or {}
            playing = sc.get("needed") is None or max(sc.get("player", 0), sc.get("enemy", 0)) < sc["needed"]
            if still and playing and not popup_open and st["player"] and not st["popups"]:
                presses += 1
                if st["player"]["active"] == k:
                    picked += 1
                else:
                    print("  t=%.1f a press at %.0f, %.0f on hand %d picked %s" % (g.now(), at[0], at[1], k,
                                                                                 st["player"]["active"]), flush=True)
                    if shots:
                        g.shot(os.path.join(shots, "miss_%d_%.0f.png" % (seed, g.now())))
        elif r < 0.67:
            g.tap(*settings_button(g))
            sent_away = g.mark()
            time.sleep(0.4)
            continue
        else:
            g.down(rnd.uniform(5, g.size[0] - 5), rnd.uniform(5, g.size[1] - 5))
        fx, fy = rnd.uniform(0, g.size[0]), rnd.uniform(0, g.size[1])
        for step in range(rnd.randint(1, 14)):
            g.move(fx + rnd.uniform(-40, 40), fy + rnd.uniform(-40, 40))
            time.sleep(0.05)
        time.sleep(rnd.uniform(0, 0.8))
        g.up()
        g.fresh()
        st = g.fresh()
        if st.get("player") and st["player"]["active"] is not None:
            stuck_active += 1
    check_lines(g, findings)
    report(findings, "%d of %d presses on a hand picked it" % (picked, presses), picked == presses)
    report(findings, "no hand stays active after its release (%d times it did)" % stuck_active, stuck_active == 0)
    if popup_waits:
        report(findings, "%d level popups answered their button (slowest %.1f s)" % (len(popup_waits), max(popup_waits)), True)
    report(findings, "the game still runs (after %d presses of Escape on the settings popup)" % escapes, g.alive())


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--binary", default=os.path.join(ROOT, "build", "release", "app", "gripdunk"))
    ap.add_argument("--scenario", default="level1", choices=["level1", "popups", "random", "climb"])
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--seconds", type=float, default=120)
    ap.add_argument("--shots", default="")
    ap.add_argument("--verbose", action="store_true", help="print every hand move")
    ap.add_argument("--level", type=int, default=0, help="the level to start from (random: 1 to 6 by seed)")
    ap.add_argument("--screen", default="360x640", help="window size WxH")
    ap.add_argument("--dpi", type=int, default=160)
    args = ap.parse_args()
    if args.shots:
        os.makedirs(args.shots, exist_ok=True)  # the screenshots' folder need not exist yet
    random.seed(args.seed)
    level = args.level or {"level1": 1, "popups": 2, "random": 1 + (args.seed - 1) % 6, "climb": 4}[args.scenario]
    size = tuple(int(v) for v in args.screen.split("x"))
    g = Game(args.binary, level, args.seed, size=size, dpi=args.dpi)
    g.verbose = args.verbose
    findings = []
    try:
        if args.scenario == "level1":
            play_level1(g, findings, args.shots)
        elif args.scenario == "popups":
            popups(g, findings, args.shots)
        elif args.scenario == "climb":
            # A training level by mouse: its basket and holds from its file.
            name, basket = training_level(level)
            climb_to_dunk(g, findings, name, basket, args.seconds, args.shots)
        else:
            random_play(g, findings, args.seconds, args.seed, args.shots)
    finally:
        died = not g.alive()
        g.close()
        err = g.proc.stderr.read()
        problems = [l for l in err.splitlines() if l.startswith("[error]") or l.startswith("[warning]")]
        report(findings, "nothing logged at warning or error level%s" % ("" if not problems else ": " + problems[0]),
               not problems)
        if not died:
            err = ""
    bad = [w for w, ok in findings if not ok]
    print("%d checks, %d faults" % (len(findings), len(bad)))
    if err:
        print(err[-2000:])
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
