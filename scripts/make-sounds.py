#!/usr/bin/env python3
"""Synthesises the project sounds (High, Low, Swish, Alert) as 16-bit mono WAV files.

Deterministic: the same script always writes the same bytes."""
import math
import random
import struct
import sys
import wave
from pathlib import Path

RATE = 44100


def envelope(i, n, attack=0.01, release=0.08):
    t = i / RATE
    total = n / RATE
    a = min(1.0, t / attack) if attack > 0 else 1.0
    r = min(1.0, (total - t) / release) if release > 0 else 1.0
    return max(0.0, min(a, r))


def tone(freqs, seconds, amp=0.5, harmonics=(1.0, 0.3, 0.1)):
    n = int(seconds * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        # frequency glides linearly through the given points
        pos = t / seconds * (len(freqs) - 1)
        k = min(int(pos), len(freqs) - 2) if len(freqs) > 1 else 0
        f = freqs[k] + (freqs[k + 1] - freqs[k]) * (pos - k) if len(freqs) > 1 else freqs[0]
        v = sum(h * math.sin(2 * math.pi * f * (j + 1) * t) for j, h in enumerate(harmonics))
        out.append(amp * v / sum(harmonics) * envelope(i, n))
    return out


def concat(*parts):
    out = []
    for p in parts:
        out.extend(p)
    return out


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def swish(seconds=0.35):
    rng = random.Random(7)
    n = int(seconds * RATE)
    out, lp = [], 0.0
    for i in range(n):
        # a low-pass whose corner sweeps upward, over white noise
        alpha = 0.02 + 0.5 * (i / n)
        lp += alpha * (rng.uniform(-1, 1) - lp)
        out.append(0.6 * lp * math.sin(math.pi * i / n))
    return out


SOUNDS = {
    "High": lambda: concat(tone([880.0], 0.09), tone([1318.5], 0.14)),
    "Low": lambda: tone([220.0, 180.0], 0.25, amp=0.5, harmonics=(1.0, 0.5, 0.25)),
    "Swish": swish,
    "Alert": lambda: concat(tone([660.0], 0.08), silence(0.04), tone([660.0], 0.08)),
}


def write(path, samples):
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32767)) for s in samples))


def main():
    out = Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    for name, make in SOUNDS.items():
        write(out / f"{name}.wav", make())


if __name__ == "__main__":
    main()
