#!/usr/bin/env python3
"""Writes every clip of the configuration's audio record to content/sounds/ as 16-bit mono WAVs.

This is the game's one sound synthesiser: additive voices (sine partials with a pitch glide, an
envelope and a decay), filtered noise and a small mixer, all in plain Python with fixed seeds, so
a rerun gives the same sound. The files are written at the mixer's rate (48 kHz) so the game loads
them without resampling, which keeps the soundtrack's loop seam exact.

  click.wav            UI button
  stick.wav            a hand grabs a hold
  critical_damage.wav  a figure is knocked off and falls
  take_ball.wav        a hand takes the ball
  whistle.wav          the ball is put in play
  score.wav            the player scores
  miss.wav             the opponent scores
  soundtrack.wav       the music loop (its tails wrap around, so the end runs into the start)

Run from anywhere: python3 tools/make_sounds.py [--out DIR]. It prints each clip's figures
(length, peak and RMS level, edge samples, loop seam), the numbers to read instead of listening.
"""
import argparse
import math
import os
import random
import struct
import wave

RATE = 48000
TAU = 2.0 * math.pi
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "sounds")


def frames(seconds):
    return max(1, int(round(seconds * RATE)))


def envelope(n, attack, release, decay=0.0):
    """Raised-cosine fade in from 0 and out to exactly 0 at the last sample, with an optional
    exponential decay (per second) in between: clips never start or stop with a step."""
    a = max(1, frames(attack)) if attack > 0 else 1
    r = max(1, frames(release)) if release > 0 else 1
    out = [0.0] * n
    for i in range(n):
        g = math.exp(-decay * i / RATE) if decay else 1.0
        if i < a:
            g *= 0.5 - 0.5 * math.cos(math.pi * i / a)
        left = n - 1 - i
        if left < r:
            g *= 0.5 - 0.5 * math.cos(math.pi * left / r)
        out[i] = g
    return out


def voice(seconds, hz, partials=((1.0, 1.0),), glide_to=None, attack=0.005, release=0.03, decay=0.0,
          vibrato=(0.0, 0.0), partial_decay=0.0):
    """Sum of partials (multiple of the pitch, amplitude). The pitch glides exponentially from hz to
    glide_to over the clip; vibrato is (rate Hz, depth in semitones). Higher partials die faster
    when partial_decay > 0, as a plucked string's do."""
    n = frames(seconds)
    env = envelope(n, attack, release, decay)
    out = [0.0] * n
    phases = [0.0] * len(partials)  # one per partial, each kept in [0, 2 pi)
    vib_rate, vib_depth = vibrato
    ratio = (glide_to / hz) if glide_to else 1.0
    for i in range(n):
        t = i / RATE
        f = hz * ratio ** (i / max(1, n - 1))
        if vib_depth:
            f *= 2.0 ** (vib_depth * math.sin(TAU * vib_rate * t) / 12.0)
        s = 0.0
        for k, (mult, amp) in enumerate(partials):
            g = amp * (math.exp(-partial_decay * k * t) if partial_decay else 1.0)
            s += g * math.sin(phases[k])
            phases[k] = (phases[k] + TAU * f * mult / RATE) % TAU
        out[i] = s * env[i]
    return out


def noise(seconds, seed, lowpass=1.0, highpass=0.0, attack=0.001, release=0.01, decay=0.0):
    """White noise through one-pole low- and high-pass filters (coefficients in (0, 1])."""
    rng = random.Random(seed)
    n = frames(seconds)
    env = envelope(n, attack, release, decay)
    out = [0.0] * n
    lp = 0.0
    hp_state = 0.0
    for i in range(n):
        x = rng.uniform(-1.0, 1.0)
        lp += lowpass * (x - lp)
        y = lp
        if highpass > 0:
            hp_state += highpass * (y - hp_state)
            y -= hp_state
        out[i] = y * env[i]
    return out


def add(buf, at_seconds, samples, gain=1.0, wrap=False):
    start = int(round(at_seconds * RATE))
    n = len(buf)
    for i, s in enumerate(samples):
        j = start + i
        if wrap:
            j %= n
        elif j >= n:
            break
        buf[j] += s * gain


def normalise(samples, peak):
    top = max(abs(s) for s in samples)
    return [s * peak / top for s in samples] if top > 0 else samples


def mix(seconds, *parts):
    buf = [0.0] * frames(seconds)
    for at, samples, gain in parts:
        add(buf, at, samples, gain)
    return buf


# --- The effects ---------------------------------------------------------------------------------

def click():
    # A short wooden tick: a damped high tone over a breath of noise.
    tick = voice(0.05, 1650, ((1.0, 1.0), (2.01, 0.35)), attack=0.0008, release=0.02, decay=70)
    grit = noise(0.012, seed=11, lowpass=0.5, attack=0.0005, release=0.008)
    return normalise(mix(0.05, (0, tick, 1.0), (0, grit, 0.25)), 0.5)


def stick():
    # The palm slapping the hold: a falling thump with a chalky burst on top.
    thump = voice(0.16, 210, ((1.0, 1.0), (2.0, 0.3)), glide_to=95, attack=0.002, release=0.05, decay=18)
    chalk = noise(0.05, seed=2, lowpass=0.35, highpass=0.02, attack=0.0008, release=0.03, decay=40)
    return normalise(mix(0.16, (0, thump, 1.0), (0, chalk, 0.7)), 0.7)


def critical_damage():
    # A hit and a falling groan: a bonk, a noise crash and a buzzy tone sliding down.
    buzz = [(k, 1.0 / k) for k in range(1, 7)]
    slide = voice(0.62, 330, buzz, glide_to=62, attack=0.01, release=0.12, decay=2.5, partial_decay=1.5)
    bonk = voice(0.2, 180, ((1.0, 1.0), (2.7, 0.25)), attack=0.001, release=0.05, decay=22)
    crash = noise(0.35, seed=3, lowpass=0.25, attack=0.001, release=0.1, decay=10)
    return normalise(mix(0.62, (0, slide, 0.55), (0, bonk, 0.8), (0, crash, 0.6)), 0.8)


def take_ball():
    # A rising bloop, brighter as it goes up.
    bloop = voice(0.17, 440, ((1.0, 1.0), (2.0, 0.3), (3.0, 0.08)), glide_to=990, attack=0.003, release=0.06)
    pop = voice(0.04, 1320, ((1.0, 1.0),), attack=0.001, release=0.03, decay=60)
    return normalise(mix(0.17, (0, bloop, 1.0), (0, pop, 0.3)), 0.4)


def whistle_blast(seconds, seed):
    # The pea in the whistle makes the pitch and the level flutter together.
    n = frames(seconds)
    env = envelope(n, 0.012, 0.04)
    breath = noise(seconds, seed=seed, lowpass=0.9, highpass=0.35, attack=0.01, release=0.04)
    out = [0.0] * n
    phase = 0.0
    for i in range(n):
        t = i / RATE
        trill = math.sin(TAU * 31.0 * t)
        f = 2750.0 + 140.0 * trill
        level = 0.78 + 0.22 * trill
        out[i] = env[i] * level * (math.sin(phase) + 0.12 * math.sin(2 * phase)) + 0.08 * breath[i]
        phase = (phase + TAU * f / RATE) % TAU
    return out


def whistle():
    # Two blasts, short then long, as a referee puts the ball in play.
    return normalise(mix(0.62, (0, whistle_blast(0.13, 21), 1.0), (0.2, whistle_blast(0.4, 22), 1.0)), 0.32)


def bell(seconds, hz, decay=5.0):
    return voice(seconds, hz, ((1.0, 1.0), (2.0, 0.35), (3.0, 0.12), (4.01, 0.05)), attack=0.002,
                 release=0.08, decay=decay, partial_decay=3.0)


def score():
    # A bright rising arpeggio that rings out on the top note.
    notes = [(0.0, 523.25), (0.075, 659.25), (0.15, 783.99), (0.225, 1046.5)]
    parts = [(at, bell(0.95 - at, hz, decay=6.0 if i < 3 else 3.5), 1.0) for i, (at, hz) in enumerate(notes)]
    sparkle = noise(0.3, seed=5, lowpass=0.9, highpass=0.5, attack=0.02, release=0.2, decay=8)
    parts.append((0.225, sparkle, 0.06))
    return normalise(mix(0.95, *parts), 0.7)


def horn(seconds, hz, glide_to=None):
    partials = [(k, 1.0 / k) for k in range(1, 6)]
    return voice(seconds, hz, partials, glide_to=glide_to, attack=0.03, release=0.1, vibrato=(5.5, 0.25))


def miss():
    # A deflated "wah-wah": two falling horn notes, the last one sagging.
    first = horn(0.24, 311.13)
    last = horn(0.5, 293.66, glide_to=261.63)
    return normalise(mix(0.78, (0, first, 1.0), (0.27, last, 1.0)), 0.42)


# --- The soundtrack -----------------------------------------------------------------------------

BPM = 100
BEAT = 60.0 / BPM
BARS = 4
# Am, F, C, G: each bar's bass root and its chord (voiced close, around middle C).
CHORDS = [
    (110.00, (220.00, 261.63, 329.63)),
    (87.31, (220.00, 261.63, 349.23)),
    (130.81, (196.00, 261.63, 329.63)),
    (98.00, (196.00, 246.94, 293.66)),
]
# A minor pentatonic for the arpeggio on top; per bar, the steps of the pattern.
PENTATONIC = [440.00, 523.25, 587.33, 659.25, 783.99, 880.00]
ARP = [
    [0, 1, 3, 1, 4, 3, 1, 3],
    [1, 3, 4, 3, 5, 4, 3, 1],
    [3, 4, 1, 3, 0, 1, 3, 4],
    [4, 3, 2, 1, 2, 1, 0, 1],
]


def pluck_bass(hz):
    return voice(BEAT * 0.9, hz, ((1.0, 1.0), (2.0, 0.45), (3.0, 0.15)), attack=0.004, release=0.08,
                 decay=4.0, partial_decay=4.0)


def pad(hz, seconds):
    return voice(seconds, hz, ((1.0, 1.0), (2.0, 0.12), (3.0, 0.04)), attack=0.25, release=0.5,
                 vibrato=(0.3, 0.06))


def kick():
    return voice(0.3, 120, ((1.0, 1.0),), glide_to=42, attack=0.001, release=0.08, decay=9)


def hat(seed):
    return noise(0.06, seed=seed, lowpass=1.0, highpass=0.6, attack=0.0005, release=0.04, decay=50)


def snare(seed):
    body = voice(0.14, 190, ((1.0, 1.0),), attack=0.001, release=0.05, decay=30)
    rattle = noise(0.16, seed=seed, lowpass=0.6, highpass=0.15, attack=0.0005, release=0.06, decay=22)
    return [b * 0.5 + r for b, r in zip(body + [0.0] * len(rattle), rattle)]


def soundtrack():
    length = BARS * 4 * BEAT
    buf = [0.0] * frames(length)
    eighth = BEAT / 2
    for bar, (root, chord) in enumerate(CHORDS):
        start = bar * 4 * BEAT
        # Bass: root, root, octave, root on the beats' eighths, a fifth before the next bar.
        for step, mult in enumerate([1, 0, 1, 2, 1, 0, 1.5, 1]):
            if mult:
                add(buf, start + step * eighth, pluck_bass(root * mult), 0.55, wrap=True)
        # Pad: the chord held over the bar, its release running into the next (and the last bar's
        # into the first, so the loop has no seam).
        for hz in chord:
            add(buf, start, pad(hz, 4 * BEAT + 0.4), 0.12, wrap=True)
        for step, index in enumerate(ARP[bar]):
            add(buf, start + step * eighth, bell(0.45, PENTATONIC[index], decay=7.0), 0.16, wrap=True)
        for beat in range(4):
            at = start + beat * BEAT
            if beat in (0, 2):
                add(buf, at, kick(), 0.7, wrap=True)
            else:
                add(buf, at, snare(100 + bar * 4 + beat), 0.22, wrap=True)
            add(buf, at + eighth, hat(200 + bar * 4 + beat), 0.12, wrap=True)
    return normalise(buf, 0.6)


# --- Output -------------------------------------------------------------------------------------

CLIPS = [
    ("click.wav", click),
    ("stick.wav", stick),
    ("critical_damage.wav", critical_damage),
    ("take_ball.wav", take_ball),
    ("whistle.wav", whistle),
    ("score.wav", score),
    ("miss.wav", miss),
    ("soundtrack.wav", soundtrack),
]


def db(x):
    return 20.0 * math.log10(x) if x > 0 else float("-inf")


def figures(name, samples):
    peak = max(abs(s) for s in samples)
    rms = math.sqrt(sum(s * s for s in samples) / len(samples))
    steps = max(abs(b - a) for a, b in zip(samples, samples[1:]))
    seam = abs(samples[0] - samples[-1])
    return (f"{name:20s} {len(samples) / RATE:5.2f} s  peak {db(peak):6.1f} dBFS  rms {db(rms):6.1f} dBFS  "
            f"first {samples[0]:+.4f} last {samples[-1]:+.4f}  seam {seam:.4f} (largest step {steps:.4f})")


def write(path, samples):
    pcm = b"".join(struct.pack("<h", int(round(max(-1.0, min(1.0, s)) * 32767))) for s in samples)
    tmp = path + ".tmp"
    with wave.open(tmp, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm)
    os.replace(tmp, path)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=OUT, help="folder for the WAV files (default: content/sounds)")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for name, make in CLIPS:
        samples = make()
        write(os.path.join(args.out, name), samples)
        print(figures(name, samples))


if __name__ == "__main__":
    main()
