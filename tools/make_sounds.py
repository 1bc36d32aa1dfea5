#!/usr/bin/env python3
"""Writes the game's sounds to data/sounds/<clip>.wav (mono, 22050 Hz, 16-bit) for the clips
named in data/audio/clips.json: procedural effects (shots, bolt, reload, cases, hits,
creature cries, interface sounds) and the announcer's lines, spoken by espeak-ng when it is
installed (silence of the catalogue length when it is not). Each sound lasts as long as the
catalogue says its clip does. Music is left to make_music.py; the forest ambience, which
nothing plays, stays silent. Clips of two seconds or more are compressed to <clip>.ogg with
oggenc (vorbis-tools) when it is installed.

Only the standard library and oggenc are used; the same seed gives the same sounds. scripts/setup runs
this; the files are not committed.
"""
import argparse
import array
import json
import math
import os
import pathlib
import random
import re
import shutil
import subprocess
import sys
import tempfile
import wave

ROOT = pathlib.Path(__file__).resolve().parent.parent
RATE = 22050
TAU = 2 * math.pi


# ---- building blocks ------------------------------------------------------------------------

def silence(seconds):
    return [0.0] * int(seconds * RATE)


def noise(rng, seconds):
    return [rng.uniform(-1, 1) for _ in range(int(seconds * RATE))]


def lowpass(x, cutoff):
    """One-pole low-pass; `cutoff` in Hz, or a function of the sample index."""
    out, y = [], 0.0
    for i, v in enumerate(x):
        c = cutoff(i) if callable(cutoff) else cutoff
        a = 1 - math.exp(-TAU * c / RATE)
        y += a * (v - y)
        out.append(y)
    return out


def highpass(x, cutoff):
    low = lowpass(x, cutoff)
    return [a - b for a, b in zip(x, low)]


def envelope(x, attack, decay):
    """Linear attack, then exponential decay with time constant `decay` seconds."""
    out = []
    for i, v in enumerate(x):
        t = i / RATE
        g = t / attack if t < attack else math.exp(-(t - attack) / decay)
        out.append(v * g)
    return out


def tone(seconds, freq, shape="sine", vibrato=0.0, vibrato_rate=6.0):
    """`freq` in Hz or a function of time in seconds."""
    out, phase = [], 0.0
    for i in range(int(seconds * RATE)):
        t = i / RATE
        f = freq(t) if callable(freq) else freq
        f *= 1 + vibrato * math.sin(TAU * vibrato_rate * t)
        phase = (phase + f / RATE) % 1.0
        if shape == "sine":
            out.append(math.sin(TAU * phase))
        elif shape == "saw":
            out.append(2 * phase - 1)
        elif shape == "square":
            out.append(1.0 if phase < 0.5 else -1.0)
        else:  # triangle
            out.append(4 * abs(phase - 0.5) - 1)
    return out


def mix(length, *parts):
    """Adds (start_seconds, samples, gain) parts into a buffer of `length` seconds."""
    out = [0.0] * int(length * RATE)
    for start, samples, gain in parts:
        s = int(start * RATE)
        for i, v in enumerate(samples):
            if 0 <= s + i < len(out):
                out[s + i] += v * gain
    return out


def normalise(x, peak=0.9):
    m = max((abs(v) for v in x), default=0)
    return [v * peak / m for v in x] if m > 0 else x


def fit(x, seconds):
    """Exactly `seconds` long: padded with silence, or cut with a short fade."""
    n = int(seconds * RATE)
    if len(x) >= n:
        x = x[:n]
        fade = min(n, int(0.02 * RATE))
        for i in range(fade):
            x[n - fade + i] *= 1 - i / fade
        return x
    return x + [0.0] * (n - len(x))


def click(rng, seconds=0.03, cutoff=3500):
    return envelope(highpass(noise(rng, seconds), cutoff), 0.0005, seconds / 4)


def ding(seconds, freq):
    partials = [(1, 1.0), (2.76, 0.5), (5.4, 0.25), (8.93, 0.12)]
    out = [0.0] * int(seconds * RATE)
    for ratio, gain in partials:
        p = envelope(tone(seconds, freq * ratio), 0.001, seconds / (2 + ratio))
        out = [a + b * gain for a, b in zip(out, p)]
    return out


# ---- effects by kind ------------------------------------------------------------------------

def gunshot(rng, length, body, tail, thump):
    crack = envelope(noise(rng, 0.08), 0.0005, 0.012)
    blast = envelope(lowpass(noise(rng, length), lambda i: 3000 * math.exp(-i / (RATE * 0.08)) + 200), 0.001, body)
    echo = envelope(lowpass(noise(rng, length), 700), 0.05, tail)
    low = envelope(tone(0.4, lambda t: thump * math.exp(-t * 6)), 0.002, 0.09)
    return mix(length, (0, crack, 0.8), (0, blast, 1.0), (0.04, echo, 0.25), (0, low, 0.9))


def bolt(rng, length, forward):
    slide = envelope(lowpass(highpass(noise(rng, 0.18), 900), 4000), 0.02, 0.08)
    first, second = (0.0, length * 0.55) if forward else (0.0, length * 0.4)
    return mix(length, (first, click(rng, 0.04, 2500), 1.0), (0.05, slide, 0.35), (second, click(rng, 0.05, 1800), 1.0))


def reload(rng, length):
    parts = [(0.0, click(rng, 0.05, 1500), 0.8)]
    t = 0.12
    while t < length * 0.7:
        parts.append((t, click(rng, 0.02, 3000), rng.uniform(0.2, 0.5)))
        t += rng.uniform(0.03, 0.07)
    parts.append((length * 0.75, click(rng, 0.06, 1200), 1.0))
    return mix(length, *parts)


def shell_drop(rng, length):
    parts, t, g = [], 0.0, 1.0
    while t < length - 0.05 and g > 0.05:
        parts.append((t, ding(0.12, rng.uniform(2800, 3600)), g))
        t += 0.09 * g + 0.02
        g *= 0.55
    return mix(length, *parts)


def whoosh(rng, length, centre=0.5, low=300, high=2500):
    def cutoff(i):
        t = i / (length * RATE)
        return low + (high - low) * math.exp(-((t - centre) / 0.2) ** 2)
    x = lowpass(noise(rng, length), cutoff)
    return [v * math.exp(-((i / (length * RATE) - centre) / 0.28) ** 2) for i, v in enumerate(x)]


def explosion(rng, length):
    rumble = envelope(lowpass(noise(rng, length), lambda i: 1200 * math.exp(-i / (RATE * 0.25)) + 80), 0.005, length / 4)
    boom = envelope(tone(1.0, lambda t: 60 * math.exp(-t * 2) + 30), 0.003, 0.3)
    debris = [(rng.uniform(0.2, length * 0.6), click(rng, 0.03, 1500), rng.uniform(0.05, 0.2)) for _ in range(25)]
    return mix(length, (0, rumble, 1.0), (0, boom, 0.8), *debris)


def jet(rng, length):
    def cutoff(i):
        t = i / (length * RATE)
        return 300 + 2500 * math.sin(math.pi * t) ** 2
    x = lowpass(noise(rng, length), cutoff)
    whine = tone(length, lambda t: 900 + 500 * math.sin(math.pi * t / length), "saw")
    shape = [math.sin(math.pi * i / len(x)) ** 1.5 for i in range(len(x))]
    return [(a + 0.05 * b) * s for a, b, s in zip(x, whine, shape)]


def cry(rng, length, start_hz, end_hz, rough=0.4, shape="saw"):
    """A voiced animal sound sliding from start_hz to end_hz, with breath noise."""
    body = tone(length, lambda t: start_hz + (end_hz - start_hz) * (t / length) ** 0.7, shape, vibrato=0.03)
    body = lowpass(body, 1800)
    breath = lowpass(noise(rng, length), 900)
    x = [a + rough * b for a, b in zip(body, breath)]
    n = len(x)
    return [v * math.sin(math.pi * min(1.0, i / (0.08 * n))) * (1 - i / n) ** 0.6 for i, v in enumerate(x)]


def roar(rng, length):
    base = tone(length, lambda t: 95 + 60 * math.sin(math.pi * t / length), "saw", vibrato=0.08, vibrato_rate=11)
    grit = lowpass(noise(rng, length), 600)
    x = lowpass([a * (0.6 + 0.4 * b) + 0.5 * b for a, b in zip(base, grit)], 1400)
    n = len(x)
    return [v * math.sin(math.pi * i / n) ** 0.8 for i, v in enumerate(x)]


def growl(rng, length):
    base = tone(length, 70, "saw", vibrato=0.1, vibrato_rate=4)
    grit = lowpass(noise(rng, length), 300)
    x = lowpass([a * 0.5 + b for a, b in zip(base, grit)], 500)
    return [v * (0.5 + 0.5 * math.sin(TAU * 0.7 * i / RATE) ** 2) for i, v in enumerate(x)]


def bird(rng, length, high, quack=False):
    parts, t = [], 0.0
    while t < length * 0.8:
        d = rng.uniform(0.08, 0.16) if quack else rng.uniform(0.1, 0.25)
        if quack:
            s = lowpass(tone(d, rng.uniform(400, 500), "square"), 1500)
        else:
            s = tone(d, lambda x, f=rng.uniform(0.9, 1.1) * high, d=d: f * (1.2 - 0.5 * x / d), "triangle", vibrato=0.05, vibrato_rate=40)
        parts.append((t, envelope(s, 0.01, d / 2), 1.0 * (1 - t / length)))
        t += d + rng.uniform(0.04, 0.12)
    return mix(length, *parts)


def crunches(rng, length):
    parts, t = [], 0.05
    while t < length - 0.1:
        parts.append((t, envelope(lowpass(noise(rng, 0.12), 2500), 0.002, 0.03), rng.uniform(0.4, 1.0)))
        t += rng.uniform(0.12, 0.3)
    return mix(length, *parts)


def thud(rng, length, freq=80, grit=0.3):
    low = envelope(tone(length, lambda t: freq * math.exp(-t * 4)), 0.002, 0.06)
    hit = envelope(lowpass(noise(rng, length), 900), 0.001, 0.03)
    return mix(length, (0, low, 1.0), (0, hit, grit))


def flame(rng, length):
    roar_ = envelope(lowpass(noise(rng, length), 1500), 0.08, length / 2.5)
    crackle = [(rng.uniform(0, length * 0.8), click(rng, 0.01, 4000), rng.uniform(0.1, 0.4)) for _ in range(40)]
    return mix(length, (0, roar_, 1.0), *crackle)


def flap(rng, length):
    return mix(length, *[(t, envelope(lowpass(noise(rng, 0.1), 600), 0.02, 0.03), 1.0) for t in (0.0, length * 0.45)])


def notes(length, freqs, step, shape="triangle"):
    return mix(length, *[(i * step, envelope(tone(step * 2.5, f, shape), 0.005, step), 0.6) for i, f in enumerate(freqs)])


def effect(name, length, rng):
    n = name
    if n == "gun_fire_sniper":
        return gunshot(rng, length, 0.12, 0.45, 70)
    if n == "gun_fire_rifle":
        return gunshot(rng, length, 0.06, 0.18, 90)
    if n == "gun_fire_shotgun":
        return gunshot(rng, length, 0.14, 0.35, 55)
    if n == "gun_fire_pistol":
        return gunshot(rng, length, 0.04, 0.12, 120)
    if n == "gun_fire_heavy":
        return gunshot(rng, length, 0.18, 0.6, 45)
    if n.startswith("bolt_"):
        return bolt(rng, length, n.endswith("end"))
    if n.startswith("reload_"):
        return reload(rng, length)
    if n.startswith("shell_drop"):
        return shell_drop(rng, length)
    if n == "golden_bullet_fire":
        return mix(length, (0, gunshot(rng, length, 0.1, 0.4, 70), 1.0), (0.05, notes(length, [1319, 1760, 2637], 0.08, "sine"), 0.25))
    if n == "golden_bullet_moving":
        return whoosh(rng, length, 0.5, 200, 1800)
    if n == "golden_bullet_hit":
        return mix(length, (0, thud(rng, 0.6, 90, 0.6), 1.0), (0, ding(length, 1760), 0.3))
    if n == "bullet_flyby":
        return whoosh(rng, length, 0.4, 500, 4000)
    if n == "bullet_hit_flesh":
        return thud(rng, length, 110, 0.5)
    if n.startswith("explosion"):
        return explosion(rng, length)
    if n == "air_strike_jet":
        return jet(rng, length)
    if n.startswith("creature_hurt"):
        return cry(rng, length, rng.uniform(380, 460), rng.uniform(220, 280), 0.5)
    if n.startswith("creature_death"):
        return cry(rng, length, rng.uniform(260, 320), rng.uniform(70, 100), 0.6)
    if n == "eagle_death":
        return bird(rng, length, 2400)
    if n == "pigeon_death":
        return bird(rng, length, 900)
    if n == "duck_death":
        return bird(rng, length, 450, quack=True)
    if n.startswith("roar"):
        return roar(rng, length)
    if n == "growl_idle":
        return growl(rng, length)
    if n.startswith("eating"):
        return crunches(rng, length)
    if n.startswith("footstep"):
        return thud(rng, min(length, 0.2), 60, 0.8)
    if n == "flame_burst":
        return flame(rng, length)
    if n == "wing_flap":
        return flap(rng, length)
    if n == "victory":
        return notes(length, [523, 659, 784, 1047, 784, 1047], 0.22)
    if n == "ui_click":
        return click(rng, 0.05, 2000)
    if n == "ui_locked":
        return envelope(lowpass(tone(length, 110, "square"), 900), 0.005, 0.1)
    if n == "ui_back":
        return notes(length, [660, 440], 0.07)
    if n == "ui_play":
        return notes(length, [523, 659, 784, 1047], 0.09)
    if n == "ui_buy":
        return mix(length, (0, ding(0.4, 1568), 0.6), (0.12, ding(0.5, 2093), 0.6))
    if n == "coins":
        return mix(length, *[(i * 0.09, ding(0.35, rng.uniform(1900, 2600)), 0.5) for i in range(int(length / 0.12))])
    if n == "heartbeat":
        return mix(length, (0, thud(rng, 0.25, 55, 0.1), 1.0), (0.28, thud(rng, 0.25, 50, 0.1), 0.7))
    if n == "player_hurt":
        return cry(rng, length, 220, 140, 0.8)
    return None


# ---- the announcer --------------------------------------------------------------------------

NUMBERS = ["zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"]
LINES = {
    "voice_head_shot": "Head shot!",
    "voice_dont_waste_bullet": "Don't waste bullets!",
    "voice_golden_shot_1": "Golden shot!",
    "voice_golden_shot_2": "What a golden shot!",
    "voice_kill_them_all_1": "Kill them all!",
    "voice_kill_them_all_2": "Take them all down!",
    "voice_mission_accomplished_1": "Mission accomplished.",
    "voice_mission_accomplished_2": "Well done. Mission accomplished.",
    "voice_you_are_spotted_1": "You are spotted!",
    "voice_mission_failed_1": "Mission failed.",
    "voice_looser": "Loser!",
    "voice_open_fire": "Open fire!",
    "voice_random_military": "Stay sharp. Targets in the area.",
    "voice_request_air_support": "Requesting air support!",
    "voice_shoot_for_head": "Shoot for the head!",
    "voice_try_again": "Try again.",
    "voice_try_some_time": "Try again some other time.",
    "voice_under_heavy_fire": "We are under heavy fire!",
    "voice_you_are_not_good": "You are not good enough.",
    "voice_not_for_this_job": "You are not made for this job.",
}


def line_for(name):
    if name in LINES:
        return LINES[name]
    m = re.fullmatch(r"voice_mans_left_(\d)", name)
    if m:
        k = int(m.group(1))
        return f"{NUMBERS[k].capitalize()} {'man' if k == 1 else 'men'} left."
    return name.removeprefix("voice_").replace("_", " ")


def read_wav(path):
    with wave.open(str(path), "rb") as w:
        channels, width, rate = w.getnchannels(), w.getsampwidth(), w.getframerate()
        raw = w.readframes(w.getnframes())
    if width != 2:
        raise ValueError(f"{path}: {width * 8}-bit samples")
    data = array.array("h")
    data.frombytes(raw)
    if sys.byteorder == "big":
        data.byteswap()
    mono = [sum(data[i:i + channels]) / (channels * 32768) for i in range(0, len(data), channels)]
    if rate == RATE:
        return mono
    # Linear resampling is plenty for a voice line.
    out, step = [], rate / RATE
    for j in range(int(len(mono) / step)):
        p = j * step
        i = int(p)
        f = p - i
        out.append(mono[i] * (1 - f) + mono[min(i + 1, len(mono) - 1)] * f)
    return out


def speak(text, espeak):
    with tempfile.TemporaryDirectory() as tmp:
        out = pathlib.Path(tmp) / "line.wav"
        subprocess.run([espeak, "-v", "en-us+m3", "-s", "160", "-p", "35", "-w", str(out), text], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return read_wav(out)


# Clips this long or longer (the music, the long effects and lines) ship as Ogg Vorbis, which
# the game decodes when it loads them; shorter ones stay WAV, as there is little to gain.
LONG_CLIP_SECONDS = 2.0
OGG_QUALITY = "4"
LEVELS_FILE = "levels.json"


def levels(samples):
    """Peak and RMS of a clip, as the compressed clip's test checks them against its source."""
    peak = max((abs(v) for v in samples), default=0.0)
    rms = math.sqrt(sum(v * v for v in samples) / len(samples)) if samples else 0.0
    return {"peak": round(peak, 5), "rms": round(rms, 5)}


# A compressed clip must sound as loud as its source: broadband noise (a jet, a whoosh) can
# come back louder from the encoder, and such a clip stays WAV.
PEAK_TOLERANCE = 0.05
RMS_TOLERANCE = 0.02


def sounds_the_same(source, decoded):
    a, b = levels(source), levels(decoded)
    return (abs(a["peak"] - b["peak"]) <= PEAK_TOLERANCE * a["peak"] + 1e-4
            and abs(a["rms"] - b["rms"]) <= RMS_TOLERANCE * a["rms"] + 1e-4)


def compress(wav, ogg, samples):
    """Encodes wav as ogg and keeps it when it decodes to the same levels; True if kept."""
    oggenc, oggdec = shutil.which("oggenc"), shutil.which("oggdec")
    if not oggenc or not oggdec:
        print(f"make_sounds: oggenc or oggdec not found; {wav.name} stays WAV", file=sys.stderr)
        return False
    subprocess.run([oggenc, "-Q", "-q", OGG_QUALITY, "-o", str(ogg), str(wav)], check=True)
    with tempfile.TemporaryDirectory() as tmp:
        back = pathlib.Path(tmp) / "back.wav"
        subprocess.run([oggdec, "-Q", "-o", str(back), str(ogg)], check=True)
        if sounds_the_same(samples, read_wav(back)):
            return True
    ogg.unlink()
    return False


def write_clip(out_dir, name, samples):
    """Writes <name>.wav, or <name>.ogg for a long clip that compresses without changing how
    loud it is, and drops the other one, so the game never finds a stale file. The levels of
    each compressed clip's source are kept in <out_dir>/levels.json. Returns the file written."""
    wav, ogg = out_dir / f"{name}.wav", out_dir / f"{name}.ogg"
    write_wav(wav, samples)
    table_path = out_dir / LEVELS_FILE
    table = json.loads(table_path.read_text()) if table_path.exists() else {}
    if len(samples) >= LONG_CLIP_SECONDS * RATE and compress(wav, ogg, samples):
        wav.unlink()
        table[name] = levels(samples)
        written = ogg
    else:
        ogg.unlink(missing_ok=True)
        table.pop(name, None)
        written = wav
    table_path.write_text(json.dumps(dict(sorted(table.items())), indent=1) + "\n")
    return written


def write_wav(path, samples):
    data = array.array("h", (max(-32767, min(32767, int(round(v * 32767)))) for v in samples))
    if sys.byteorder == "big":
        data.byteswap()
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data.tobytes())


# Peak levels: the announcer and the shots stand out; the creatures' steps, growls and crunches,
# which many walkers play at once and all the time, sit well below them (about -14 dBFS).
BACKGROUND_PEAK = 0.2
EFFECT_PEAK = 0.9
VOICE_PEAK = 0.8


def peak_for(name):
    if name.startswith(("footstep", "eating")) or name == "growl_idle":
        return BACKGROUND_PEAK
    return VOICE_PEAK if name.startswith("voice_") else EFFECT_PEAK


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--data", default=str(ROOT / "data"), help="data folder (default: the packaged one)")
    parser.add_argument("--seed", type=int, default=7)
    args = parser.parse_args()
    data = pathlib.Path(args.data)
    clips = json.loads((data / "audio" / "clips.json").read_text())["clips"]
    out_dir = data / "sounds"
    out_dir.mkdir(parents=True, exist_ok=True)
    espeak = shutil.which("espeak-ng")
    if not espeak:
        print("make_sounds: espeak-ng not found; voice lines will be silence", file=sys.stderr)

    written = skipped = 0
    for clip in clips:
        name, length = clip["name"], float(clip.get("length", 0))
        if name.startswith(("music_", "ambience_")) or length <= 0:
            skipped += 1
            continue
        rng = random.Random(f"{args.seed}:{name}")
        if name.startswith("voice_"):
            samples = silence(length)
            if espeak:
                try:
                    samples = normalise(speak(line_for(name), espeak), peak_for(name))
                except (OSError, subprocess.CalledProcessError, ValueError, EOFError, wave.Error) as e:
                    print(f"make_sounds: {name}: {e}; silence instead", file=sys.stderr)
        else:
            samples = effect(name, length, rng)
            if samples is None:
                skipped += 1
                continue
            samples = normalise(samples, peak_for(name))
        write_clip(out_dir, name, fit(samples, length))
        written += 1
    print(f"make_sounds: {written} sounds in {os.path.relpath(out_dir, ROOT)} ({skipped} clips left silent)")


if __name__ == "__main__":
    main()
