#!/usr/bin/env python3
"""Writes a tiny TrueType font (space, H, i and a box for missing glyphs) for the font
fuzzer's seed corpus and the font tests: a real font in about a kilobyte.

usage: tools/make_fuzz_font.py OUT.ttf   (deterministic output)
"""
import struct
import sys


def glyph(contours):
    """A simple glyph of straight on-curve contours, given as lists of (x, y)."""
    if not contours:
        return b""
    pts = [p for c in contours for p in c]
    xs, ys = [p[0] for p in pts], [p[1] for p in pts]
    out = struct.pack(">hhhhh", len(contours), min(xs), min(ys), max(xs), max(ys))
    end = -1
    for c in contours:
        end += len(c)
        out += struct.pack(">H", end)
    out += struct.pack(">H", 0)  # no instructions
    out += bytes([0x01] * len(pts))  # on curve, 16-bit deltas
    last = 0
    for x in xs:
        out += struct.pack(">h", x - last)
        last = x
    last = 0
    for y in ys:
        out += struct.pack(">h", y - last)
        last = y
    if len(out) % 2:
        out += b"\0"
    return out


def box(x0, y0, x1, y1):
    return [(x0, y0), (x0, y1), (x1, y1), (x1, y0)]  # clockwise: filled


def main(path):
    glyphs = [
        glyph([box(50, 0, 450, 700), box(100, 650, 400, 50)[::-1]]),  # .notdef: hollow box
        glyph([box(80, 0, 180, 700), box(420, 0, 520, 700), box(180, 300, 420, 400)]),  # H
        glyph([box(80, 0, 180, 500), box(80, 600, 180, 700)]),  # i
        b"",  # space
    ]
    advances = [500, 600, 260, 250]
    chars = {ord(" "): 3, ord("H"): 1, ord("i"): 2}

    glyf, loca = b"", []
    for g in glyphs:
        loca.append(len(glyf))
        glyf += g
    loca.append(len(glyf))

    head = struct.pack(">IIIIHHqqhhhhHHhhh", 0x00010000, 0x00010000, 0, 0x5F0F3CF5, 0x000B, 1000, 0, 0,
                       0, 0, 600, 700, 0, 8, 2, 0, 0)
    hhea = struct.pack(">IhhhHhhhhhhhhhhhH", 0x00010000, 800, -200, 0, max(advances), 0, 0, 520, 1, 0, 0,
                       0, 0, 0, 0, 0, len(glyphs))
    maxp = struct.pack(">IHHHHHHHHHHHHHH", 0x00010000, len(glyphs), 12, 3, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0)
    hmtx = b"".join(struct.pack(">Hh", a, 0) for a in advances)
    loca_t = b"".join(struct.pack(">H", o // 2) for o in loca)

    segs = sorted(chars) + [0xFFFF]
    n = len(segs)
    sub = struct.pack(">HHHHHHH", 4, 0, 0, n * 2, 0, 0, 0)  # length and search fields patched below
    sub += b"".join(struct.pack(">H", c) for c in segs) + b"\0\0"
    sub += b"".join(struct.pack(">H", c) for c in segs)
    sub += b"".join(struct.pack(">H", ((chars.get(c, 0) - c) if c != 0xFFFF else 1) & 0xFFFF) for c in segs)
    sub += b"\0\0" * n
    search = 2
    while search * 2 <= n * 2:
        search *= 2
    sel = search.bit_length() - 2
    sub = sub[:2] + struct.pack(">H", len(sub)) + sub[4:8] + struct.pack(">HHH", search, sel, n * 2 - search) + sub[14:]
    cmap = struct.pack(">HHHHI", 0, 1, 3, 1, 12) + sub
    post = struct.pack(">IIhhIIIII", 0x00030000, 0, -100, 50, 0, 0, 0, 0, 0)
    name = struct.pack(">HHH", 0, 0, 6)

    tables = {b"cmap": cmap, b"glyf": glyf, b"head": head, b"hhea": hhea, b"hmtx": hmtx, b"loca": loca_t,
              b"maxp": maxp, b"name": name, b"post": post}

    def checksum(data):
        data += b"\0" * (-len(data) % 4)
        return sum(struct.unpack(">%dI" % (len(data) // 4), data)) & 0xFFFFFFFF

    count = len(tables)
    es = count.bit_length() - 1
    out = struct.pack(">IHHHH", 0x00010000, count, 16 << es, es, count * 16 - (16 << es))
    offset = 12 + 16 * count
    body = b""
    for tag in sorted(tables):
        data = tables[tag]
        out += tag + struct.pack(">III", checksum(data), offset + len(body), len(data))
        body += data + b"\0" * (-len(data) % 4)
    font = bytearray(out + body)
    head_at = offset + sum(len(tables[t]) + (-len(tables[t]) % 4) for t in sorted(tables) if t < b"head")
    struct.pack_into(">I", font, head_at + 8, (0xB1B0AFBA - checksum(bytes(font))) & 0xFFFFFFFF)
    with open(path, "wb") as f:
        f.write(font)


if __name__ == "__main__":
    main(sys.argv[1])
