#!/usr/bin/env python3
"""Measures how often the --autoplay bot wins each level of the catalogue.

Each level is played headless from a fresh data directory once per seed; a run ends at the
level's first result (won or lost) or at the time cap, which counts as neither. Prints a
Markdown table: wins, losses, unfinished runs, and the median game seconds from the level's
start to the bot's win.

  python3 tools/bot_win_rate.py [--binary build/release/app/gripdunk] [--seeds 20] [--cap 180]
                                [--jobs 4] [--levels 1,2,3]
"""
import argparse
import concurrent.futures
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
FPS = 60.0


def catalogue():
    """(file, name, game type) for each level of the scene's catalogue, in order."""
    with open(os.path.join(ROOT, "content", "scene.json")) as f:
        scene = json.load(f)
    files = []

    def walk(obj):
        for c in obj.get("components", []):
            if c.get("type") == "LevelManager":
                files.extend(c["m_Levels"])
        for ch in obj.get("children", []):
            walk(ch)

    for root in scene.get("objects", scene.get("roots", [])):
        walk(root)
    out = []
    for ref in files:
        path = os.path.join(ROOT, "content", ref.lstrip("@"))
        with open(path) as f:
            level = json.load(f)
        kind = None

        def find_goal(obj):
            nonlocal kind
            for c in obj.get("components", []):
                if c.get("type") == "LevelMainGoal":
                    kind = "Training" if c.get("m_GameType", 0) == 1 else "Competition"
            for ch in obj.get("children", []):
                find_goal(ch)

        find_goal(level)
        out.append((ref.lstrip("@"), level.get("name", "?"), kind or "?"))
    return out


def play(binary, level, seed, cap):
    """One run: ("won" | "lost" | "unfinished", seconds from the level's start to the result)."""
    data = tempfile.mkdtemp(prefix="gripdunk-winrate-")
    cmd = [binary, "--headless", "--autoplay", "--level", str(level), "--seed", str(seed), "--seconds", str(cap),
           "--state-every", "1000000", "--log-level", "error", "--data-dir", data]
    started, result, at = None, "unfinished", None
    try:
        with subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True) as p:
            for line in p.stdout:
                try:
                    e = json.loads(line)
                except ValueError:
                    continue
                name = e.get("event")
                if name == "onLevelStarted" and started is None:
                    started = e["frame"]
                elif name == "onGameFinished":
                    result = "won" if e.get("arg") == 0 else "lost"
                    at = (e["frame"] - (started or 0)) / FPS
                    p.kill()
                    break
            p.wait()
    finally:
        shutil.rmtree(data, ignore_errors=True)
    return result, at


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--binary", default=os.path.join(ROOT, "build", "release", "app", "gripdunk"))
    ap.add_argument("--seeds", type=int, default=20)
    ap.add_argument("--cap", type=float, default=180.0, help="game seconds per run")
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--levels", default="", help="comma-separated level numbers (default: the catalogue)")
    ap.add_argument("--list", action="store_true", help="also list the seeds that did not win")
    args = ap.parse_args()

    levels = catalogue()
    wanted = [int(x) for x in args.levels.split(",") if x] or list(range(1, len(levels) + 1))
    runs = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        futures = {pool.submit(play, args.binary, n, seed, args.cap): (n, seed)
                   for n in wanted for seed in range(1, args.seeds + 1)}
        for f in concurrent.futures.as_completed(futures):
            runs[futures[f]] = f.result()

    print("| level | template | type | won | lost | unfinished | median s to win |")
    print("|---|---|---|---|---|---|---|")
    for n in wanted:
        results = [runs[(n, s)] for s in range(1, args.seeds + 1)]
        won = [t for r, t in results if r == "won"]
        lost = sum(1 for r, _ in results if r == "lost")
        unfinished = sum(1 for r, _ in results if r == "unfinished")
        _, name, kind = levels[n - 1] if n <= len(levels) else ("", "(random)", "?")
        median = "%.1f" % statistics.median(won) if won else "-"
        if args.list:
            for s, (r, t) in enumerate(results, 1):
                if r != "won":
                    print("level %d seed %d: %s" % (n, s, r), file=sys.stderr)
        print("| %d | %s | %s | %d/%d | %d | %d | %s |" % (n, name, kind, len(won), args.seeds, lost, unfinished, median))


if __name__ == "__main__":
    main()
