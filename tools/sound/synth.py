#!/usr/bin/env python3
"""Synthesises the game's interface sounds and music loops from content/sound/recipes.json into WAV files.

usage: synth.py RECIPES OUTPUT_FOLDER
Each UI sound becomes OUTPUT_FOLDER/UISound/<name>.wav and each music loop OUTPUT_FOLDER/Music/<name>.wav
(22050 Hz, 16-bit, mono). Only the standard library is used, and the output is the same on every run.
"""
import json
import math
import os
import random
import struct
import sys
import wave

RATE = 22050


def note_hz(note):
    """MIDI note number (or a frequency given as a float) to Hz."""
    if isinstance(note, float):
        return note
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


def oscillator(kind, phase, rng):
    if kind == "sine":
        return math.sin(2 * math.pi * phase)
    if kind == "triangle":
        p = phase % 1.0
        return 4 * p - 1 if p < 0.5 else 3 - 4 * p
    if kind == "square":
        return 0.6 if phase % 1.0 < 0.5 else -0.6
    if kind == "noise":
        return rng.uniform(-1.0, 1.0)
    raise ValueError("unknown wave " + kind)


def render_layer(buf, layer, offset, rng):
    """Adds one enveloped voice: a glide from `from` to `to` (notes or Hz) with attack and exponential decay."""
    start = offset + layer.get("at", 0.0)
    dur = layer["dur"]
    f0 = note_hz(layer["from"])
    f1 = note_hz(layer.get("to", layer["from"]))
    vol = layer.get("vol", 0.5)
    attack = max(layer.get("attack", 0.005), 1e-4)
    decay = layer.get("decay", 6.0)
    vibrato = layer.get("vibrato", 0.0)
    kind = layer.get("wave", "sine")
    first = int(start * RATE)
    count = int(dur * RATE)
    phase = 0.0
    lowpass = 0.0
    smooth = layer.get("smooth", 0.0)
    for i in range(count):
        t = i / RATE
        x = t / dur
        freq = f0 * (f1 / f0) ** x if f0 > 0 and f1 > 0 else f0
        if vibrato:
            freq *= 1 + vibrato * math.sin(2 * math.pi * 5.5 * t)
        phase += freq / RATE
        env = min(1.0, t / attack) * math.exp(-decay * t) * min(1.0, (dur - t) / 0.01)
        s = oscillator(kind, phase, rng)
        if smooth:
            lowpass += (s - lowpass) * (1 - smooth)
            s = lowpass
        j = first + i
        if 0 <= j < len(buf):
            buf[j] += s * env * vol


def render_sound(recipe, rng):
    length = max(l.get("at", 0.0) + l["dur"] for l in recipe["layers"]) + 0.02
    buf = [0.0] * int(length * RATE)
    for layer in recipe["layers"]:
        render_layer(buf, layer, 0.0, rng)
    return buf


def render_music(recipe, rng):
    """A seamless loop: chords on a soft pad, a bass note per bar and a melody picked from the chord tones."""
    beat = 60.0 / recipe["tempo"]
    bars = recipe["chords"]
    bar_len = 4 * beat
    total = len(bars) * bar_len
    buf = [0.0] * int(total * RATE)
    tail = [0.0] * int(2.0 * RATE)
    full = buf + tail
    pad = recipe.get("pad", "triangle")
    lead = recipe.get("lead", "sine")
    steps = recipe.get("steps", 2)
    for b, chord in enumerate(bars):
        t0 = b * bar_len
        for n in chord:
            render_layer(full, {"from": n, "dur": bar_len + 0.3, "vol": 0.07, "attack": 0.25, "decay": 0.6,
                                "wave": pad, "smooth": 0.6}, t0, rng)
        render_layer(full, {"from": chord[0] - 12, "dur": bar_len, "vol": 0.16, "attack": 0.01, "decay": 1.2,
                            "wave": "sine"}, t0, rng)
        if recipe.get("pulse"):
            for k in range(4):
                render_layer(full, {"from": chord[0] - 12, "dur": beat * 0.45, "vol": 0.08, "attack": 0.005,
                                    "decay": 9.0, "wave": "triangle"}, t0 + k * beat, rng)
        for k in range(4 * steps):
            if rng.random() < recipe.get("rest", 0.25):
                continue
            n = rng.choice(chord) + 12 * rng.choice(recipe.get("octaves", [1]))
            render_layer(full, {"from": n, "dur": beat / steps * 1.6, "vol": 0.11, "attack": 0.01, "decay": 4.0,
                                "wave": lead, "vibrato": 0.004}, t0 + k * beat / steps, rng)
    # Fold the ring-out past the end back to the start, so the loop has no seam.
    for i, s in enumerate(tail):
        full[i] += s
    return full[: len(buf)]


def write_wav(path, samples):
    peak = max(1e-9, max(abs(s) for s in samples))
    gain = 0.85 / peak if peak > 0.85 else 1.0
    frames = bytearray()
    for s in samples:
        frames += struct.pack("<h", int(max(-1.0, min(1.0, s * gain)) * 32767))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(frames))


def main(argv):
    if len(argv) != 3:
        sys.stderr.write("usage: synth.py RECIPES OUTPUT_FOLDER\n")
        return 2
    with open(argv[1], encoding="utf-8") as f:
        recipes = json.load(f)
    out = argv[2]
    for name, recipe in recipes["UISound"].items():
        write_wav(os.path.join(out, "UISound", name + ".wav"), render_sound(recipe, random.Random(name)))
    for name, recipe in recipes["Music"].items():
        write_wav(os.path.join(out, "Music", name + ".wav"), render_music(recipe, random.Random(name)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
