#!/usr/bin/env python3
"""Counts the includes between the folders of engine/ or game/ ("arrows"): one line per pair of
folders with the number of include lines. For game/ it marks the arrows that run up the order
in scripts/check-layers (game_order) with "UP".

  python3 tools/folder_arrows.py game|engine [-v]     (-v: every include line as well)
"""
import collections
import os
import re
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
INCLUDE = re.compile(r'^\s*#\s*include\s*["<]([^">]+)[">]')


def game_order():
    text = open(os.path.join(ROOT, "scripts", "check-layers")).read()
    m = re.search(r"game_order=\(([^)]*)\)", text)
    return m.group(1).split() if m else []


def main():
    if len(sys.argv) < 2 or sys.argv[1] not in ("game", "engine"):
        print(__doc__.strip())
        return 2
    top, verbose = sys.argv[1], "-v" in sys.argv[2:]
    order = game_order() if top == "game" else []
    arrows = collections.defaultdict(list)
    for folder, _, files in os.walk(os.path.join(ROOT, top)):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, ROOT)
            parts = rel.split(os.sep)
            source = parts[1] if len(parts) > 2 else "(top)"
            with open(path, encoding="utf-8", errors="replace") as f:
                for line in f:
                    m = INCLUDE.match(line)
                    target = m.group(1).split("/") if m else []
                    if len(target) < 3 or target[0] != top or target[1] == source:
                        continue
                    arrows[(source, target[1])].append(rel + " -> " + m.group(1))
    up = 0
    for (source, target), lines in sorted(arrows.items()):
        upward = source in order and target in order and order.index(target) > order.index(source)
        up += len(lines) if upward else 0
        print("%s -> %s: %d%s" % (source, target, len(lines), "  UP" if upward else ""))
        if verbose:
            for line in lines:
                print("    " + line)
    if order:
        print("upward include lines: %d" % up)
    return 0


if __name__ == "__main__":
    sys.exit(main())
