#!/usr/bin/env python3
"""Writes the game's UI sprites to content/sprites/ as small RGBA PNGs.

Every sprite is drawn procedurally from signed distances with a one-pixel soft edge, so a rerun
gives the same bytes. Run from anywhere: python3 tools/make_sprites.py

  coin.png                  the coin: the wallet's icon and every flying coin image
  shop_button_active.png    a shop item the customer can afford
  shop_button_passive.png   a shop item the customer cannot afford
"""
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "sprites")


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
    os.makedirs(OUT, exist_ok=True)
    write_png(os.path.join(OUT, "coin.png"), 128, 128, coin())
    w, h, p = rounded_button((0.45, 0.85, 0.35), (0.20, 0.62, 0.18), (0.10, 0.40, 0.10))
    write_png(os.path.join(OUT, "shop_button_active.png"), w, h, p)
    w, h, p = rounded_button((0.62, 0.62, 0.64), (0.45, 0.45, 0.48), (0.30, 0.30, 0.32))
    write_png(os.path.join(OUT, "shop_button_passive.png"), w, h, p)


if __name__ == "__main__":
    main()
