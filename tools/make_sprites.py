#!/usr/bin/env python3
"""Writes the UI sprites of the HUD, the settings popup, the tutorial and the shop into
content/sprites/. Deterministic; plain Python only. Run from anywhere: python3 tools/make_sprites.py

Most are white shapes on transparent ground (the images tint them). The coin and the shop
button backgrounds are drawn in colour from signed distances with a one-pixel soft edge:
  coin.png                  the coin: the wallet's icon and every flying coin image
  shop_button_active.png    a shop item the customer can afford
  shop_button_passive.png   a shop item the customer cannot afford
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


# ---- coloured sprites ----

def write_png(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a) in 0..255, y = 0 the top row."""
    raw = bytearray()
    for y in range(height):
        raw.append(0)  # no filter
        for x in range(width):
            raw.extend(pixel(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def coverage(distance):
    """Share of a pixel inside a shape, from its signed distance (negative inside)."""
    return min(1.0, max(0.0, 0.5 - distance))


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(len(a)))


def over(dst, src, alpha):
    """src (rgb) painted over dst (rgba) with coverage alpha."""
    r, g, b, a = dst
    out_a = alpha + a * (1 - alpha)
    if out_a <= 0:
        return (0.0, 0.0, 0.0, 0.0)
    rgb = [(src[i] * alpha + (r, g, b)[i] * a * (1 - alpha)) / out_a for i in range(3)]
    return (rgb[0], rgb[1], rgb[2], out_a)


def to_bytes(c):
    return bytes(int(round(max(0.0, min(1.0, v)) * 255)) for v in c)


def coin(size=128):
    c = size / 2
    outer, face = size * 0.48, size * 0.39
    rim_dark, rim_light = (0.72, 0.46, 0.05), (0.93, 0.66, 0.12)
    face_top, face_bottom = (1.0, 0.86, 0.30), (0.96, 0.68, 0.14)
    mark = (0.80, 0.52, 0.06)

    def pixel(x, y):
        px, py = x + 0.5 - c, y + 0.5 - c
        r = math.hypot(px, py)
        col = (0.0, 0.0, 0.0, 0.0)
        # The rim: lit from the top left.
        light = 0.5 - 0.5 * (px + py) / max(r, 1e-6) * 0.7
        col = over(col, mix(rim_dark, rim_light, light), coverage(r - outer))
        # The face: a vertical gradient.
        t = (py + face) / (2 * face)
        col = over(col, mix(face_top, face_bottom, min(1, max(0, t))), coverage(r - face))
        # An engraved ring and a bar in the middle, the coin's mark.
        col = over(col, mark, coverage(abs(r - face * 0.78) - size * 0.018))
        bar = max(abs(px) - size * 0.055, abs(py) - face * 0.45)
        col = over(col, mark, coverage(bar))
        # A shine on the upper left of the face.
        sx, sy = px + face * 0.35, py + face * 0.38
        shine = math.hypot(sx * 1.0, sy * 1.9) - face * 0.22
        col = over(col, (1.0, 0.97, 0.85), 0.55 * coverage(shine) * coverage(r - face))
        return to_bytes(col)

    return pixel


def rounded_button(top, bottom, edge, width=192, height=96, radius=28):
    def pixel(x, y):
        px, py = x + 0.5 - width / 2, y + 0.5 - height / 2
        qx, qy = abs(px) - (width / 2 - radius - 1), abs(py) - (height / 2 - radius - 1)
        d = math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - radius
        col = (0.0, 0.0, 0.0, 0.0)
        col = over(col, edge, coverage(d))
        t = (y + 0.5) / height
        col = over(col, mix(top, bottom, t), coverage(d + 4))
        return to_bytes(col)

    return width, height, pixel


def main():
    os.makedirs(ROOT, exist_ok=True)
    for name, shape in SPRITES.items():
        png(os.path.join(ROOT, name + ".png"), SIZE, render(shape))
    write_png(os.path.join(ROOT, "coin.png"), 128, 128, coin())
    w, h, p = rounded_button((0.45, 0.85, 0.35), (0.20, 0.62, 0.18), (0.10, 0.40, 0.10))
    write_png(os.path.join(ROOT, "shop_button_active.png"), w, h, p)
    w, h, p = rounded_button((0.62, 0.62, 0.64), (0.45, 0.45, 0.48), (0.30, 0.30, 0.32))
    write_png(os.path.join(ROOT, "shop_button_passive.png"), w, h, p)


if __name__ == "__main__":
    main()
