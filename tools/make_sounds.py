#!/usr/bin/env python3
"""Writes the game's sound effects and soundtrack to content/sounds/ as small 16-bit mono WAVs.

Every sound is synthesised from sines and noise with a fixed seed, so a rerun gives the same
bytes. Run from anywhere: python3 tools/make_sounds.py
"""
import math
import os
import random
import struct
import wave

RATE = 22050
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "sounds")


def envelope(i, n, attack=0.005, release=0.05):
    t = i / RATE
    length = n / RATE
    a = min(1.0, t / attack) if attack > 0 else 1.0
    r = min(1.0, (length - t) / release) if release > 0 else 1.0
    return max(0.0, min(a, r))


def tone(freqs, seconds, volume=0.5, decay=0.0, attack=0.005, release=0.05):
    n = int(seconds * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        f = freqs(t) if callable(freqs) else freqs
        phase = 2 * math.pi * f * t
        v = math.sin(phase) * math.exp(-decay * t)
        out.append(v * volume * envelope(i, n, attack, release))
    return out


def sweep(f0, f1, seconds, **kw):
    # Phase accumulated so the pitch glides without clicks.
    n = int(seconds * RATE)
    out, phase = [], 0.0
    volume = kw.get("volume", 0.5)
    decay = kw.get("decay", 0.0)
    for i in range(n):
        t = i / RATE
        f = f0 + (f1 - f0) * (i / n)
        phase += 2 * math.pi * f / RATE
        out.append(math.sin(phase) * math.exp(-decay * t) * volume * envelope(i, n, 0.005, 0.04))
    return out


def noise(seconds, volume=0.4, decay=20.0, seed=1):
    rng = random.Random(seed)
    n = int(seconds * RATE)
    out, last = [], 0.0
    for i in range(n):
        t = i / RATE
        last = 0.6 * last + 0.4 * rng.uniform(-1, 1)  # a little low-pass
        out.append(last * volume * math.exp(-decay * t) * envelope(i, n, 0.001, 0.02))
    return out


def mix(*parts):
    n = max(len(p) for p in parts)
    return [sum(p[i] for p in parts if i < len(p)) for i in range(n)]


def concat(*parts):
    out = []
    for p in parts:
        out.extend(p)
    return out


def write(name, samples):
    path = os.path.join(OUT, name)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        frames = b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32767)) for s in samples)
        w.writeframes(frames)
    print(f"{path}: {len(samples) / RATE:.2f} s")


def soundtrack():
    # Two bars of a plucked bass line and chords, looping cleanly (starts and ends at silence).
    bpm = 120
    beat = 60.0 / bpm
    notes = [110.0, 110.0, 146.83, 130.81, 98.0, 98.0, 130.81, 123.47]
    bars = []
    for f in notes:
        pluck = tone(f, beat, volume=0.35, decay=4.0, release=0.03)
        chord = mix(tone(f * 2, beat, volume=0.08, decay=2.0), tone(f * 2.5, beat, volume=0.06, decay=2.0),
                    tone(f * 3, beat, volume=0.05, decay=2.0))
        bars.append(mix(pluck, chord))
    return concat(*bars)


def main():
    os.makedirs(OUT, exist_ok=True)
    write("click.wav", tone(1200, 0.05, volume=0.5, decay=60))
    write("stick.wav", mix(noise(0.12, volume=0.5, decay=35, seed=2), tone(220, 0.12, volume=0.3, decay=30)))
    write("critical_damage.wav", mix(sweep(400, 80, 0.45, volume=0.5, decay=3), noise(0.3, volume=0.3, decay=10, seed=3)))
    write("take_ball.wav", sweep(500, 900, 0.15, volume=0.45))
    write("whistle.wav", tone(lambda t: 2400 + 120 * math.sin(2 * math.pi * 30 * t), 0.5, volume=0.35, release=0.08))
    write("score.wav", concat(tone(523.25, 0.12, volume=0.4, decay=8), tone(659.25, 0.12, volume=0.4, decay=8),
                              tone(783.99, 0.25, volume=0.4, decay=6)))
    write("miss.wav", concat(tone(392.0, 0.15, volume=0.4, decay=6), tone(311.13, 0.3, volume=0.4, decay=5)))
    write("soundtrack.wav", soundtrack())


if __name__ == "__main__":
    main()
