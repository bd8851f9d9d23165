#!/usr/bin/env python3
"""Draws the game's icon: a basketball dropping through a hoop on a rounded dark tile. Writes
the desktop's hicolor sizes to dist/icons/gripdunk-<N>.png and the window's own icon to
content/icon.png. Deterministic; plain Python only. Run from anywhere: python3 tools/make_icon.py
"""
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
SIZES = (16, 24, 32, 48, 64, 128, 256)
WINDOW_ICON = 128

TILE = (29, 43, 83)
TILE_EDGE = (18, 27, 54)
BALL = (242, 121, 38)
SEAM = (40, 20, 10)
RIM = (226, 52, 45)
NET = (240, 240, 240)


def rounded_square(x, y, r):
    """Inside the unit tile with corners rounded by r."""
    dx = max(abs(x - 0.5) - (0.5 - r), 0.0)
    dy = max(abs(y - 0.5) - (0.5 - r), 0.0)
    return dx * dx + dy * dy <= r * r


def layers(x, y):
    """The colour at (x, y) in unit coordinates (y up), or None outside the tile."""
    if not rounded_square(x, y, 0.18):
        return None
    colour = TILE if rounded_square(x, y, 0.18) and abs(x - 0.5) < 0.47 and abs(y - 0.5) < 0.47 else TILE_EDGE
    # The net: a trapezoid of white threads under the rim.
    top, bottom = 0.40, 0.16
    if bottom <= y <= top:
        t = (top - y) / (top - bottom)
        half = 0.26 - 0.09 * t
        if abs(x - 0.5) <= half:
            u = (x - 0.5) / half
            threads = abs(((u + 1.0) * 3.0 + t * 1.5) % 1.0 - 0.5) < 0.11 or abs(((u + 1.0) * 3.0 - t * 1.5) % 1.0 - 0.5) < 0.11
            if threads:
                colour = NET
    # The ball, dropping into the hoop: drawn over the back of the rim, under its front.
    cx, cy, r = 0.5, 0.60, 0.25
    d2 = (x - cx) ** 2 + (y - cy) ** 2
    rim_back = abs(((x - 0.5) / 0.29) ** 2 + ((y - 0.41) / 0.06) ** 2 - 1.0) < 0.30 and y > 0.41
    if rim_back:
        colour = RIM
    if d2 <= r * r:
        colour = BALL
        u, v = (x - cx) / r, (y - cy) / r
        w = 0.07
        if abs(u) < w * 0.8 or abs(v) < w * 0.8:
            colour = SEAM
        for side in (-1.0, 1.0):  # the two curved seams
            if abs(math.hypot(u - side * 1.15, v) - 0.75) < w * 0.7:
                colour = SEAM
        if d2 >= (r * 0.93) ** 2:
            colour = SEAM
    rim_front = abs(((x - 0.5) / 0.29) ** 2 + ((y - 0.41) / 0.06) ** 2 - 1.0) < 0.30 and y <= 0.41
    if rim_front:
        colour = RIM
    return colour


def render(size):
    samples = 4 if size <= 64 else 2
    rows = bytearray()
    for py in range(size):
        rows.append(0)  # PNG filter: none
        for px in range(size):
            acc = [0, 0, 0]
            hit = 0
            for sy in range(samples):
                for sx in range(samples):
                    x = (px + (sx + 0.5) / samples) / size
                    y = 1.0 - (py + (sy + 0.5) / samples) / size  # PNG rows run top-down
                    c = layers(x, y)
                    if c:
                        hit += 1
                        for i in range(3):
                            acc[i] += c[i]
            n = samples * samples
            if hit:
                rows += bytes((round(acc[0] / hit), round(acc[1] / hit), round(acc[2] / hit), round(255 * hit / n)))
            else:
                rows += bytes((0, 0, 0, 0))
    return bytes(rows)


def png(path, size, rows):
    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def main():
    out = os.path.join(ROOT, "dist", "icons")
    os.makedirs(out, exist_ok=True)
    for size in SIZES:
        rows = render(size)
        png(os.path.join(out, "gripdunk-%d.png" % size), size, rows)
        if size == WINDOW_ICON:
            png(os.path.join(ROOT, "content", "icon.png"), size, rows)


if __name__ == "__main__":
    main()
