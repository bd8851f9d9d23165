#!/usr/bin/env python3
"""Measures the game's logic per frame, headless, of the native build against one or more wasm
builds under Node, interleaved so that the machine's load falls on all of them alike.

Each run plays a competition level with the opponent playing (a tap starts it; the player's
figure hangs on). The cost of a frame is the time of a run of WARMUP + FRAMES frames less the
time of a run of WARMUP frames, over FRAMES: start-up, content, the wasm's compilation and its
tier-up from the baseline compiler to the optimising one all fall in the first WARMUP frames,
so what is left is the game's steady work, what a player's frames cost. A repetition runs every
build on every level once, in an order that turns round each time; the table gives each build's
median over the repetitions and the median of the repetitions' ratios to native.

    tools/web_logic_ratio.py [--native build/release/app/gripdunk]
        [--node build/web-cmake/app/gripdunk_node.js] [--node "NAME=[NODE-FLAGS ]PATH" ...]
        [--node-flags "--no-liftoff"] [--levels 2,5,9,13] [--warmup 300] [--frames 900]
        [--reps 5] [--json]

Prints a Markdown table (or, with --json, one JSON object: scripts/web-figures uses it).
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
NATIVE = os.path.join(ROOT, "build/release/app/gripdunk")
NODE_GAME = os.path.join(ROOT, "build/web-cmake/app/gripdunk_node.js")
CONTENT = os.path.join(ROOT, "content")
ENV = dict(os.environ, SDL_AUDIODRIVER="dummy")
# A tap that starts the level once the figure has jumped; then the player hangs on.
START_SCRIPT = "at 3\ntap 270 900\nat 100000\n"


def timed(cmd):
    """The run's processor time (user and system, all its threads), in seconds."""
    with tempfile.TemporaryDirectory() as data, tempfile.TemporaryFile("w+") as out:
        proc = subprocess.Popen(cmd + ["--data-dir", data], stdout=out, stderr=subprocess.STDOUT, env=ENV)
        _, status, usage = os.wait4(proc.pid, 0)
        proc.returncode = os.waitstatus_to_exitcode(status)
        if proc.returncode != 0:
            out.seek(0)
            sys.exit(f"web_logic_ratio: {' '.join(cmd)} failed ({proc.returncode}): {out.read()[-2000:]}")
    return usage.ru_utime + usage.ru_stime


def frameCost(prefix, level, script, warmup, frames):
    """Seconds a frame of the level costs after the first warmup frames."""
    args = prefix + ["--headless", "--content", CONTENT, "--level", str(level), "--seed", "7",
                     "--log-level", "error", "--script", script]
    return (timed(args + ["--frames", str(warmup + frames)]) - timed(args + ["--frames", str(warmup)])) / frames


def measure(builds, levels, warmup, frames, reps):
    """{name: [ms a frame, one per repetition]}, each the mean over the levels."""
    with tempfile.TemporaryDirectory() as scratch:
        script = os.path.join(scratch, "start.txt")
        with open(script, "w") as f:
            f.write(START_SCRIPT)
        return measureWith(script, builds, levels, warmup, frames, reps)


def measureWith(script, builds, levels, warmup, frames, reps):
    names = list(builds)
    out = {name: [] for name in names}
    for rep in range(reps):
        order = names[rep % len(names):] + names[:rep % len(names)]
        total = {name: 0.0 for name in names}
        for level in levels:
            for name in order:
                total[name] += frameCost(builds[name], level, script, warmup, frames)
        for name in names:
            out[name].append(total[name] / len(levels) * 1000.0)
    return out


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--native", default=NATIVE)
    p.add_argument("--node", action="append", help="[NAME=][NODE-FLAGS ]PATH of a gripdunk_node.js")
    p.add_argument("--node-flags", default="", help="extra flags for node, split at spaces")
    p.add_argument("--levels", default="2,5,9,13")
    p.add_argument("--warmup", type=int, default=300)
    p.add_argument("--frames", type=int, default=900)
    p.add_argument("--reps", type=int, default=5)
    p.add_argument("--json", action="store_true")
    a = p.parse_args()
    builds = {"native": [a.native]}
    for spec in a.node or [NODE_GAME]:
        name, _, run = spec.partition("=") if "=" in spec.split()[0] else ("", "", spec)
        *flags, path = run.split()
        name = name or ("wasm" if len(a.node or []) <= 1 else run)
        builds[name] = ["node", "--no-experimental-fetch"] + a.node_flags.split() + flags + [os.path.abspath(path)]
    for name, cmd in builds.items():
        if not os.path.exists(cmd[-1]):
            sys.exit(f"web_logic_ratio: {cmd[-1]} is missing")
    levels = [int(x) for x in a.levels.split(",")]
    load = open("/proc/loadavg").read().split()[:3]
    ms = measure(builds, levels, a.warmup, a.frames, a.reps)
    loadEnd = open("/proc/loadavg").read().split()[:3]
    ratios = {n: statistics.median(w / b for w, b in zip(ms[n], ms["native"])) for n in builds if n != "native"}
    if a.json:
        print(json.dumps({"ms": {n: statistics.median(v) for n, v in ms.items()}, "runs": ms, "ratio": ratios,
                          "load": [load, loadEnd], "levels": levels, "warmup": a.warmup, "frames": a.frames,
                          "reps": a.reps}))
        return
    print(f"levels {a.levels}, {a.warmup} warm-up frames + {a.frames} measured, {a.reps} repetitions; "
          f"load average {' '.join(load)} at the start, {' '.join(loadEnd)} at the end\n")
    print("| build | ms a frame (median) | each repetition | ratio to native (median) |\n|---|---:|---|---:|")
    for n, v in ms.items():
        each = " ".join(f"{x:.3f}" for x in v)
        ratio = f"{ratios[n]:.2f}×" if n in ratios else ""
        print(f"| {n} | {statistics.median(v):.3f} | {each} | {ratio} |")


if __name__ == "__main__":
    main()
