#!/usr/bin/env python3
"""Shrinks a --screenshot PNG for the docs: a palette PNG of the most used colours.

  python3 tools/shrink_screenshot.py IN.png OUT.png [COLOURS (default 224)]

The palette is the means of the most common colour cells (5 bits a channel), spread so that rare
colours that stand apart keep an entry; each pixel takes the nearest palette colour. Plain Python (the PNG reader of measure_contrast.py), so it needs nothing
beyond the standard library.
"""
import collections
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from measure_contrast import read_png  # noqa: E402


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)


def main():
    if len(sys.argv) not in (3, 4):
        raise SystemExit(__doc__)
    src, dst = sys.argv[1], sys.argv[2]
    colours = int(sys.argv[3]) if len(sys.argv) == 4 else 224
    if not 2 <= colours <= 256:
        raise SystemExit("COLOURS must be 2 to 256")
    width, height, channels, rows = read_png(src)
    counts = collections.Counter()
    for line in rows:
        for i in range(0, len(line), channels):
            counts[bytes(line[i:i + 3])] += 1
    cells = collections.defaultdict(lambda: [0, 0, 0, 0])
    for c, n in counts.items():
        cell = cells[(c[0] >> 3, c[1] >> 3, c[2] >> 3)]
        cell[0] += c[0] * n
        cell[1] += c[1] * n
        cell[2] += c[2] * n
        cell[3] += n
    # Most common first, but a colour close to one already taken waits for a later, finer pass:
    # a rare colour that stands apart (a shirt, a ball) keeps its own entry.
    ranked = [(round(r / n), round(g / n), round(b / n)) for r, g, b, n in sorted(cells.values(), key=lambda v: -v[3])]
    palette = []
    for apart in (40, 20, 10, 0):
        for c in ranked:
            if len(palette) == colours:
                break
            if all((p[0] - c[0]) ** 2 + (p[1] - c[1]) ** 2 + (p[2] - c[2]) ** 2 > apart * apart for p in palette):
                palette.append(c)
    index = {}
    for c in counts:
        index[c] = min(range(len(palette)),
                       key=lambda k: (palette[k][0] - c[0]) ** 2 + (palette[k][1] - c[1]) ** 2 + (palette[k][2] - c[2]) ** 2)
    raw = bytearray()
    for line in rows:
        raw.append(0)
        raw.extend(index[bytes(line[i:i + 3])] for i in range(0, len(line), channels))
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 3, 0, 0, 0))
    png += chunk(b"PLTE", b"".join(bytes(p) for p in palette))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    with open(dst, "wb") as f:
        f.write(png)


if __name__ == "__main__":
    main()
