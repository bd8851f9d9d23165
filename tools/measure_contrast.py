#!/usr/bin/env python3
"""Measures the WCAG contrast of on-screen text in a screenshot of the game.

  python3 tools/measure_contrast.py SHOT.png NAME:AX,AY,CX,CY,W,H [...]

Each region is a label's rectangle in canvas units as the scene places it: the anchor (AX, AY as
fractions of the canvas), the centre's offset from the anchor and the size. The canvas scale is
the scene's scaler (reference 540 x 960, width/height weighting 0.5, squarer screens match the
height as TabletScaler does), worked out from the PNG's size. In each rectangle the backing is
the most common colour (the two most common when both cover much of it; the lower ratio counts)
and the glyph core is the 97th percentile of contrast against it, so anti-aliased edges do not
count. Plain Python: reads 8-bit RGB, RGBA or palette PNGs (--screenshot's, and the committed
quantised copies).
"""
import collections
import math
import struct
import sys
import zlib


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit(f"{path}: not a PNG")
    pos, idat, width, palette = 8, b"", 0, None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 3, 6) or interlace:
                raise SystemExit(f"{path}: only 8-bit RGB, RGBA or palette PNGs, not interlaced")
            channels = {2: 3, 3: 1, 6: 4}[colour]
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        prev = line
        if palette is not None:  # to RGB, so the rest reads one kind of row
            line = bytearray(b"".join(bytes(palette[i]) for i in line))
        rows.append(line)
    return width, height, 3 if palette is not None else channels, rows


def luminance(rgb):
    def lin(c):
        c /= 255.0
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = rgb
    return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b)


def contrast(a, b):
    la, lb = luminance(a), luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


def canvas_scale(w, h):
    g = math.gcd(w, h)
    hr, wr = h // g, w // g
    match = 0.5
    if hr - wr <= 1 and h // w != 2:
        match = 1.0
    return math.exp((1 - match) * math.log(w / 540) + match * math.log(h / 960))


def measure(shot, region):
    w, h, ch, rows = shot
    ax, ay, cx, cy, rw, rh = region
    s = canvas_scale(w, h)
    wu, hu = w / s, h / s
    left = int((ax * wu + cx - rw / 2) * s)
    top = int((hu - (ay * hu + cy + rh / 2)) * s)
    px = []
    for y in range(max(0, top), min(h, top + int(rh * s))):
        row = rows[y]
        for x in range(max(0, left), min(w, left + int(rw * s))):
            px.append(tuple(row[x * ch:x * ch + 3]))
    if not px:
        raise SystemExit(f"region {region} is off the screenshot")
    common = collections.Counter((r // 4 * 4, g // 4 * 4, b // 4 * 4) for r, g, b in px)
    backs = [c for c, n in common.most_common(2) if n > len(px) * 0.12] or [common.most_common(1)[0][0]]
    worst = None
    for back in backs:
        scores = sorted(contrast(p, back) for p in px)
        core = scores[int(len(scores) * 0.97)]
        worst = core if worst is None else min(worst, core)
    return worst, backs


def main():
    if len(sys.argv) < 3:
        raise SystemExit(__doc__)
    shot = read_png(sys.argv[1])
    for arg in sys.argv[2:]:
        name, _, spec = arg.partition(":")
        region = [float(v) for v in spec.split(",")]
        if len(region) != 6:
            raise SystemExit(f"{arg}: expected NAME:AX,AY,CX,CY,W,H")
        ratio, backs = measure(shot, region)
        print(f"{name:24s} {ratio:5.1f}:1   backing {', '.join('#%02x%02x%02x' % b for b in backs)}")


if __name__ == "__main__":
    main()
