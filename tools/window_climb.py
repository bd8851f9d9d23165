#!/usr/bin/env python3
"""Climbs level 4 in the real window with the mouse, as a person does (Xvfb, xdotool; the
window and mouse helpers of tools/window_play.py): the lower hand goes to the highest hold of the
column within reach of the holding hand, up to the top hold. Each press lands a little off the
hand's centre (up to --aim-mm millimetres, in a random direction), as a finger does. Counts the
presses on a hand, how many took that hand, and how many releases caught the hold.

  python3 tools/window_climb.py [--binary build/release/app/gripdunk] [--screen 540x960] [--dpi 160]
                                [--seed 1] [--aim-mm 3] [--shot docs/screenshots/climb_window_level4_after.png]
"""
import argparse
import math
import os
import random
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import window_play  # noqa: E402  (the window, the mouse and the eyes)

REACH = 2.3  # the longest move between two holds that the figure makes reliably


def column(level_file):
    """The climbing column of the level: its holds named Hold_*, lowest first."""
    import json
    with open(os.path.join(window_play.ROOT, "content", level_file)) as f:
        lvl = json.load(f)
    holds = []
    for c in lvl.get("children", []):
        if str(c.get("name", "")).startswith("Hold_"):
            holds.append((c["name"], c["position"]))
    return sorted(holds, key=lambda h: h[1][1])


def dist(a, b):
    return math.hypot(a[0] - b[0], a[1] - b[1])


def press_and_drag(g, i, target, aim_px, rng, timeout=3.0):
    """Presses near hand i, drags it to the target and releases there; whether the press took
    the hand, and whether the hand then held."""
    # A person aims at a hand that has come to rest, not at one still swinging.
    last, calm = None, time.time() + 1.5
    while time.time() < calm and g.alive():
        p = g.fresh()["player"]["hands"][i]["pos"]
        if last and dist(p, last) < 0.05:
            break
        last = p
    at = g.hand_pixel(i)
    if not at:
        return False, False, "no hand on the screen"
    angle, r = rng.uniform(0, 2 * math.pi), aim_px * math.sqrt(rng.uniform(0, 1))
    x, y = at[0] + r * math.cos(angle), at[1] + r * math.sin(angle)
    g.down(x, y)
    s = g.fresh()
    if s["player"]["active"] != i:
        g.up()
        time.sleep(0.3)
        return False, False, "a press %.0f px from the hand's centre took %s" % (r, s["player"]["active"])
    px_per_unit = g.dpi / window_play.WORLD_PER_INCH
    finger = [x, y]
    start = time.time()
    near = None
    while time.time() - start < timeout and g.alive():
        s = g.current()
        hand = s["player"]["hands"][i]["pos"]
        ex, ey = target[0] - hand[0], target[1] - hand[1]
        if (ex * ex + ey * ey) ** 0.5 < 0.3:
            near = near or time.time()
            if time.time() - near > 0.15:  # still there a moment later: let go
                break
        else:
            near = None
        finger[0] = min(max(finger[0] + ex * px_per_unit * 0.12, 1), g.size[0] - 2)
        finger[1] = min(max(finger[1] - ey * px_per_unit * 0.12, 1), g.size[1] - 2)
        g.move(*finger)
        time.sleep(0.04)
    g.up()
    time.sleep(0.6)
    s = g.fresh()
    return True, bool(s["player"]["hands"][i]["holds"]), None


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--binary", default=os.path.join(window_play.ROOT, "build", "release", "app", "gripdunk"))
    ap.add_argument("--screen", default="540x960")
    ap.add_argument("--dpi", type=int, default=160)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--aim-mm", type=float, default=3.0, help="how far off the hand's centre a press may land")
    ap.add_argument("--shot", default="", help="a picture of the window at the top")
    ap.add_argument("--max-presses", type=int, default=20)
    args = ap.parse_args()
    size = tuple(int(v) for v in args.screen.split("x"))
    rng = random.Random(args.seed)
    aim_px = args.aim_mm / 25.4 * args.dpi
    holds = column("levels/climb_1.json")
    g = window_play.Game(args.binary, 4, args.seed, size=size, dpi=args.dpi)
    presses = took = held = 0
    faults = []
    try:
        if not g.wait_event("onJumped", 20):
            faults.append("the start jump never ended")
        # A tap on the start popup starts the level; a person taps again when nothing happens.
        for _ in range(3):
            m = g.mark()
            g.tap(*g.ui(0.5, 0.25))
            if g.wait_event("onLevelStarted", 3, since=m):
                break
        else:
            faults.append("three taps did not close the start popup")
        time.sleep(1.0)
        start_y = g.fresh()["player"]["spine"][1]
        top = holds[-1][1]
        while presses < args.max_presses and g.alive():
            s = g.fresh()
            hands = s["player"]["hands"]
            pos = [h["pos"] for h in hands]
            if any(dist(p, top) < 0.6 and h["holds"] for p, h in zip(pos, hands)):
                break
            # The lower hand moves; the other holds the figure.
            low = 0 if pos[0][1] < pos[1][1] else 1
            upper = pos[1 - low]
            reachable = [p for _, p in holds if p[1] > upper[1] + 0.3 and dist(p, upper) <= REACH]
            if not reachable:
                reachable = [p for _, p in holds if p[1] > pos[low][1] + 0.3 and dist(p, upper) <= REACH]
            if not reachable:
                faults.append("no hold within reach above the hands at %s" % [round(v, 2) for v in upper])
                break
            target = max(reachable, key=lambda p: p[1])
            presses += 1
            picked, holding, why = press_and_drag(g, low, target, aim_px, rng)
            took += picked
            held += holding
            print("press %d: hand %d to (%.1f, %.1f): %s%s" % (presses, low, target[0], target[1],
                  "took the hand" if picked else why, ", holds" if holding else ", holds nothing" if picked else ""),
                  flush=True)
        s = g.fresh()
        end_y = s["player"]["spine"][1]
        reached = any(dist(h["pos"], top) < 0.6 and h["holds"] for h in s["player"]["hands"])
        if args.shot:
            g.shot(args.shot)
        print("%d presses on a hand, %d took it, %d releases caught the hold; the chest rose from %.1f to %.1f; "
              "top hold %s" % (presses, took, held, start_y, end_y, "reached" if reached else "NOT reached"))
        if took < presses:
            faults.append("%d presses missed the hand" % (presses - took))
        if not reached:
            faults.append("the top hold was not reached")
    finally:
        g.close()
    for f in faults:
        print("FAULT " + f)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
