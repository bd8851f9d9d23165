#!/usr/bin/env python3
"""Writes the UI sprites of the HUD, the settings popup and the tutorial into content/sprites/:
white shapes on transparent ground (the images tint them). Deterministic; plain Python only.
Run from anywhere: python3 tools/make_sprites.py
"""
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "sprites")
SIZE = 96
SUPER = 3  # samples per pixel side


def png(path, size, alpha):
    rows = bytearray()
    for y in range(size - 1, -1, -1):  # PNG rows run top-down
        rows.append(0)
        for x in range(size):
            a = alpha[y * size + x]
            rows += bytes((255, 255, 255, a))

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def render(shape, size=SIZE):
    """shape(x, y) -> bool in unit coordinates (0..1, y up); supersampled coverage."""
    out = []
    n = SUPER * SUPER
    for py in range(size):
        for px in range(size):
            hit = 0
            for sy in range(SUPER):
                for sx in range(SUPER):
                    if shape((px + (sx + 0.5) / SUPER) / size, (py + (sy + 0.5) / SUPER) / size):
                        hit += 1
            out.append(round(255 * hit / n))
    return out


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r0, r1):
    return lambda x, y: r0 * r0 <= (x - cx) ** 2 + (y - cy) ** 2 <= r1 * r1


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def segment(ax, ay, bx, by, w):
    def f(x, y):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
        return (x - ax - t * dx) ** 2 + (y - ay - t * dy) ** 2 <= (w / 2) ** 2
    return f


def poly(points):
    def f(x, y):
        inside = False
        j = len(points) - 1
        for i in range(len(points)):
            xi, yi = points[i]
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                inside = not inside
            j = i
        return inside
    return f


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def minus(a, b):
    return lambda x, y: a(x, y) and not b(x, y)


def crossed(shape):
    """The 'off' look: a slash through the icon, with a gap cut around it."""
    slash = segment(0.18, 0.82, 0.82, 0.18, 0.09)
    gap = segment(0.18, 0.82, 0.82, 0.18, 0.2)
    return union(minus(shape, gap), slash)


def music():
    return union(circle(0.33, 0.27, 0.12), circle(0.71, 0.35, 0.12), rect(0.38, 0.27, 0.45, 0.8),
                 rect(0.76, 0.35, 0.83, 0.88), poly([(0.38, 0.72), (0.83, 0.8), (0.83, 0.9), (0.38, 0.82)]))


def sound():
    body = union(rect(0.16, 0.38, 0.34, 0.62), poly([(0.3, 0.38), (0.52, 0.2), (0.52, 0.8), (0.3, 0.62)]))
    waves = union(*[minus(ring(0.5, 0.5, r, r + 0.06), lambda x, y: x < 0.6 or abs(y - 0.5) > (x - 0.5) * 1.2)
                    for r in (0.17, 0.29)])
    return union(body, waves)


def vibration():
    phone = minus(rect(0.34, 0.16, 0.66, 0.84), rect(0.4, 0.26, 0.6, 0.74))
    buzz = union(segment(0.2, 0.35, 0.2, 0.65, 0.05), segment(0.8, 0.35, 0.8, 0.65, 0.05),
                 segment(0.1, 0.42, 0.1, 0.58, 0.05), segment(0.9, 0.42, 0.9, 0.58, 0.05))
    return union(phone, buzz)


def gear():
    def teeth(x, y):
        a = math.atan2(y - 0.5, x - 0.5)
        r = math.hypot(x - 0.5, y - 0.5)
        return r <= (0.43 if math.cos(8 * a) > 0.2 else 0.34)
    return minus(teeth, circle(0.5, 0.5, 0.14))


def hand():
    # A pointing hand: the index finger up, the fist below; its tip is the image's top centre.
    return union(segment(0.5, 0.6, 0.5, 0.95, 0.16), circle(0.5, 0.3, 0.25), rect(0.25, 0.2, 0.75, 0.55),
                 segment(0.62, 0.55, 0.62, 0.7, 0.14), segment(0.74, 0.5, 0.74, 0.62, 0.13),
                 segment(0.3, 0.45, 0.18, 0.62, 0.14))


def arrow():
    # Points up; the off-screen pointer turns it toward its target.
    return poly([(0.5, 0.97), (0.92, 0.45), (0.66, 0.45), (0.66, 0.05), (0.34, 0.05), (0.34, 0.45), (0.08, 0.45)])


SPRITES = {
    "music_on": music(), "music_off": crossed(music()),
    "sound_on": sound(), "sound_off": crossed(sound()),
    "vibration_on": vibration(), "vibration_off": crossed(vibration()),
    "settings": gear(), "hand": hand(), "arrow": arrow(),
}


def main():
    os.makedirs(ROOT, exist_ok=True)
    for name, shape in SPRITES.items():
        png(os.path.join(ROOT, name + ".png"), SIZE, render(shape))


if __name__ == "__main__":
    main()
