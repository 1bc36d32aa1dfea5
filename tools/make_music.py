#!/usr/bin/env python3
"""Writes the game's music to data/sounds/<clip>.ogg (mono, 22050 Hz, Ogg Vorbis): a calm piece
for the main menu and two tenser ones for the levels, each a whole number of bars long and
written so that its last notes ring on into its first, so the piece loops without a seam. The
clip catalogue (data/audio/clips.json) gives each piece the length written here.

Only the standard library and oggenc are used (a WAV when oggenc is missing); the same seed
gives the same sounds. scripts/setup runs
this after make_sounds.py; the files are not committed.
"""
import argparse
import json
import math
import pathlib
import random
import sys

import make_sounds

ROOT = pathlib.Path(__file__).resolve().parent.parent
RATE = make_sounds.RATE
TAU = 2 * math.pi

MINOR = [0, 2, 3, 5, 7, 8, 10]


def hz(midi):
    return 440.0 * 2 ** ((midi - 69) / 12)


# ---- instruments: each renders one note, cached, since a piece repeats few of them ---------

_cache = {}


def note(instrument, midi, seconds):
    key = (instrument, midi, round(seconds, 4))
    if key not in _cache:
        _cache[key] = INSTRUMENTS[instrument](hz(midi), seconds)
    return _cache[key]


def pad(f, seconds):
    """Three detuned soft saws, slow in and slow out; rings 1.5 s past its length."""
    n = int((seconds + 1.5) * RATE)
    out, phases, y = [0.0] * n, [0.0, 0.33, 0.66], 0.0
    rates = [f / RATE, f * 1.004 / RATE, f * 0.996 / RATE]
    a = 1 - math.exp(-TAU * min(1800.0, f * 4) / RATE)
    attack, end = 0.6 * RATE, seconds * RATE
    for i in range(n):
        s = 0.0
        for k in range(3):
            phases[k] = (phases[k] + rates[k]) % 1.0
            s += 2 * phases[k] - 1
        y += a * (s / 3 - y)
        g = min(1.0, i / attack) if i < end else math.exp(-(i - end) / (0.4 * RATE))
        out[i] = y * g
    return out


def pluck(f, seconds):
    """A plucked string (Karplus-Strong), left to ring out."""
    period = max(2, int(RATE / f))
    rng = random.Random(int(f * 100))
    ring = [rng.uniform(-1, 1) for _ in range(period)]
    n = int((seconds + 0.8) * RATE)
    out = [0.0] * n
    for i in range(n):
        v = ring[i % period]
        nxt = ring[(i + 1) % period]
        ring[i % period] = 0.5 * (v + nxt) * 0.996
        out[i] = v
    return out


def bass(f, seconds):
    """A round low note: sine with a little of its octave, quick attack, short decay."""
    n = int((seconds + 0.2) * RATE)
    out = [0.0] * n
    for i in range(n):
        t = i / RATE
        g = min(1.0, t / 0.01) * math.exp(-t / max(0.15, seconds * 0.8))
        out[i] = g * (math.sin(TAU * f * t) + 0.3 * math.sin(TAU * 2 * f * t))
    return out


def horn(f, seconds):
    """A brassy lead: low-passed saw with a slow swell and vibrato."""
    n = int((seconds + 0.4) * RATE)
    out, phase, y = [0.0] * n, 0.0, 0.0
    a = 1 - math.exp(-TAU * 1400 / RATE)
    end = seconds * RATE
    for i in range(n):
        t = i / RATE
        phase = (phase + f * (1 + 0.006 * math.sin(TAU * 5 * t)) / RATE) % 1.0
        y += a * ((2 * phase - 1) - y)
        g = min(1.0, t / 0.12) if i < end else math.exp(-(i - end) / (0.12 * RATE))
        out[i] = y * g
    return out


def drum(f, seconds):
    """A deep tom: a falling sine and a breath of noise."""
    rng = random.Random(int(f))
    n = int(0.6 * RATE)
    out, phase = [0.0] * n, 0.0
    for i in range(n):
        t = i / RATE
        phase += f * (1 + 1.5 * math.exp(-t * 30)) / RATE
        out[i] = math.exp(-t * 7) * math.sin(TAU * phase) + 0.15 * math.exp(-t * 40) * rng.uniform(-1, 1)
    return out


INSTRUMENTS = {"pad": pad, "pluck": pluck, "bass": bass, "horn": horn, "drum": drum}


# ---- pieces -----------------------------------------------------------------------------------

def chord(root, degree):
    """The triad on a degree (0-based) of the minor scale on `root`, as midi notes."""
    def step(d):
        return root + MINOR[d % 7] + 12 * (d // 7)
    return [step(degree), step(degree + 2), step(degree + 4)]


def compose(root, progression, bpm, bars, seed, drums, melody_every):
    """Notes as (start_seconds, instrument, midi, seconds, gain)."""
    rng = random.Random(seed)
    beat = 60.0 / bpm
    bar = 4 * beat
    notes = []
    motif = [rng.choice([0, 2, 4, 4, 7, 5, 3]) for _ in range(6)]
    for b in range(bars):
        degree = progression[b % len(progression)]
        tones = chord(root, degree)
        t0 = b * bar
        for m in tones:
            notes.append((t0, "pad", m, bar, 0.16))
        if b >= 4:  # the bass comes in after the first phrase
            for k in (0, 2):
                notes.append((t0 + k * beat, "bass", tones[0] - 12, beat * 1.5, 0.5))
        if b >= 8 and b % 8 < 7:  # arpeggio, resting one bar in eight
            for k in range(8):
                m = tones[k % 3] + (12 if k % 4 == 3 else 0)
                notes.append((t0 + k * beat / 2, "pluck", m + 12, beat / 2, 0.22))
        if drums and b >= 4:
            for k, g in drums:
                notes.append((t0 + k * beat, "drum", 55, beat, g))
        if melody_every and b >= 8 and b % melody_every == 0:
            for k, d in enumerate(motif):
                m = root + 12 + MINOR[(degree + d) % 7] + 12 * ((degree + d) // 7)
                notes.append((t0 + k * beat * 0.75, "horn", m, beat * 0.7, 0.2))
    return notes, bars * bar


PIECES = {
    # A minor, slow: i VI III VII i VI v V-ish
    "music_menu": dict(root=57, progression=[0, 5, 2, 6, 0, 5, 4, 4], bpm=80, bars=32, seed=11,
                       drums=[(0, 0.35)], melody_every=8),
    # D minor, driving toms
    "music_level_1": dict(root=50, progression=[0, 5, 6, 4], bpm=100, bars=48, seed=23,
                          drums=[(0, 0.6), (1.5, 0.35), (2, 0.5), (3.5, 0.3)], melody_every=8),
    # E minor, steadier
    "music_level_2": dict(root=52, progression=[0, 3, 5, 4, 0, 3, 6, 6], bpm=96, bars=40, seed=37,
                          drums=[(0, 0.55), (2, 0.45), (3, 0.25)], melody_every=8),
}


def render(notes, length):
    n = int(round(length * RATE))
    out = [0.0] * n
    for start, instrument, midi, seconds, gain in notes:
        s = int(start * RATE)
        for j, v in enumerate(note(instrument, midi, seconds)):
            out[(s + j) % n] += v * gain  # tails wrap round: the loop has no seam
    return out


def piece_length(spec):
    return spec["bars"] * 4 * 60.0 / spec["bpm"]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--data", default=str(ROOT / "data"), help="data folder (default: the packaged one)")
    parser.add_argument("--check", action="store_true", help="only check that the catalogue has the lengths")
    args = parser.parse_args()
    data = pathlib.Path(args.data)
    catalogue = {c["name"]: c for c in json.loads((data / "audio" / "clips.json").read_text())["clips"]}
    for name, spec in PIECES.items():
        want = piece_length(spec)
        have = catalogue.get(name, {}).get("length")
        if have is None or abs(have - want) > 1e-6:
            print(f"make_music: audio/clips.json gives {name} the length {have}; the piece is {want} s", file=sys.stderr)
            return 1
    if args.check:
        return 0
    out_dir = data / "sounds"
    out_dir.mkdir(parents=True, exist_ok=True)
    for name, spec in PIECES.items():
        notes, length = compose(**spec)
        make_sounds.write_clip(out_dir, name, make_sounds.normalise(render(notes, length), 0.8))
    print(f"make_music: {len(PIECES)} pieces in {out_dir.relative_to(ROOT) if out_dir.is_relative_to(ROOT) else out_dir}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
