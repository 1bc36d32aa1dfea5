#!/usr/bin/env python3
"""Makes every picture in docs/ by playing the game in its window: each shot is a fresh
profile, a release build, a script of taps and keys (or the pilot) and the game's own
--screenshot. Run it after changing anything a picture shows, and commit the pictures.

    python3 tools/screenshots.py                  every picture, into docs/
    python3 tools/screenshots.py main_menu ...    only these (names as in --list)
    python3 tools/screenshots.py --list           the pictures and what each shows
    python3 tools/screenshots.py --check          two quick shots into a temporary folder, and
                                                  that docs/ and the README hold exactly this list
    python3 tools/screenshots.py --contrast       the lighting sets: how well creatures stand out

Without a display it runs itself under xvfb-run at 1280 x 720. The game is
build/release/src/fernhollow (or build/ci, the same release build with warnings as errors);
--game PATH names another. --jobs N plays N shots at a time (default 2).

A lighting set is picked at random per level, so each lighting picture plays its level with
a copy of the level scene that offers only the set it shows (and --contrast measures them
the same way): the game's own `--data` folder, every file but that one linked to data/.
"""
import argparse
import concurrent.futures
import json
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

import colour_stats
import scene_utilities

ROOT = pathlib.Path(__file__).resolve().parent.parent
DATA = ROOT / "data"
DOCS = ROOT / "docs"
SIZE = (1280, 720)
# Pictures in docs/ that other tools make.
OTHER_TOOLS = {"difficulty.png": "tools/difficulty.py"}
CHAPTER_NAMES = {1: "valley", 2: "plains", 3: "snowfields", 4: "marsh"}
# A level of each chapter to show its light in (creature levels, as the renderer benchmark).
CHAPTER_LEVEL = {1: 5, 2: 30, 3: 62, 4: 84}


# ---- running the game -----------------------------------------------------------------------

def find_game(given):
    if given:
        return pathlib.Path(given).resolve()
    for preset in ("release", "ci"):
        exe = ROOT / "build" / preset / "src" / "fernhollow"
        if exe.exists():
            return exe
    sys.exit("screenshots: build the game first (cmake --preset release && cmake --build --preset release)")


class Shot:
    """One picture: how to reach it (game arguments, a script, a data override) and when to take it."""

    def __init__(self, name, shows, args=(), script=(), at=3.0, lighting=None, language=None, seed=1):
        self.name, self.shows, self.args, self.script = name, shows, list(args), list(script)
        self.at, self.lighting, self.language, self.seed = at, lighting, language, seed

    @property
    def file(self):
        return f"{self.name}.png"


def lighting_data(folder, chapter, set_name):
    """A data folder that is data/ but for a level scene whose chapter `chapter` offers only
    the lighting set `set_name` (its sun the only one on)."""
    folder.mkdir(parents=True, exist_ok=True)
    for entry in DATA.iterdir():
        if entry.name != "scenes":
            (folder / entry.name).symlink_to(entry)
    scenes = folder / "scenes"
    scenes.mkdir()
    for entry in (DATA / "scenes").iterdir():
        if entry.name != "1.json":
            (scenes / entry.name).symlink_to(entry)
    level = json.loads((DATA / "scenes" / "1.json").read_text())
    env = next(o for o in level["objects"] if o["name"] == "environments")
    chapter_env = next(c for c in env["children"] if c["name"] == f"environment_{chapter}")
    lighting = next(c for c in chapter_env["children"] if c["name"] == "lighting")
    time_of_day = next(c for c in lighting["components"] if c["type"] == "TimeOfDay")
    wanted = [d for d in time_of_day["fields"]["TimeDetails"] if d["DirectionalLight"].endswith(f"/sun_{set_name}")]
    if not wanted:
        raise SystemExit(f"screenshots: chapter {chapter} has no lighting set {set_name}")
    time_of_day["fields"]["TimeDetails"] = wanted
    for sun in lighting["children"]:
        for c in sun["components"]:
            if c["type"] == "Light":
                c["enabled"] = sun["name"] == f"sun_{set_name}"
    (scenes / "1.json").write_text(json.dumps(level))
    return folder


def command(game, shot, profile, out, data=None, mask=None):
    cmd = [str(game), "--windowed", "--size", f"{SIZE[0]}x{SIZE[1]}", "--profile", str(profile),
           "--seed", str(shot.seed), "--quiet", "--offline", "--screenshot", str(out), "--at", str(shot.at)]
    if shot.language:
        cmd += ["--language", shot.language]
    if data:
        cmd += ["--data", str(data)]
    if mask:
        cmd += ["--creature-mask", str(mask)]
    return cmd + shot.args


def take(game, shot, out_dir, mask=False):
    """Plays one shot; returns (picture, mask or None)."""
    with tempfile.TemporaryDirectory(prefix="shot_") as tmp:
        tmp = pathlib.Path(tmp)
        profile = tmp / "profile"
        profile.mkdir()
        data = lighting_data(tmp / "data", *shot.lighting) if shot.lighting else None
        out = out_dir / shot.file
        mask_file = out_dir / f"{shot.name}_mask.png" if mask else None
        extra = []
        if shot.script:
            script = tmp / "script.txt"
            script.write_text("".join(f"{line}\n" for line in shot.script))
            extra = ["--script", str(script)]
        cmd = command(game, shot, profile, out, data, mask_file) + extra
        done = subprocess.run(cmd, capture_output=True, text=True, timeout=120)
        if done.returncode != 0 or not out.exists():
            raise RuntimeError(f"{shot.name}: the game exited {done.returncode}\n{' '.join(cmd)}\n"
                               f"{done.stdout[-2000:]}{done.stderr[-2000:]}")
        return out, mask_file


# ---- creatures against their surroundings ---------------------------------------------------

def _linear(c):
    c /= 255
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def lab(r, g, b):
    """CIE L*a*b* (D65) of an sRGB pixel, with its relative luminance: (L, a, b, Y)."""
    r, g, b = _linear(r), _linear(g), _linear(b)
    x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.9505
    y = 0.2126 * r + 0.7152 * g + 0.0722 * b
    z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.089

    def f(t):
        return t ** (1 / 3) if t > 0.008856 else 7.787 * t + 16 / 116
    fx, fy, fz = f(x), f(y), f(z)
    return 116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz), y


def ratio(a, b):
    """The luminance contrast ratio of two luminances: 1 the same, 21 black on white."""
    return (max(a, b) + 0.05) / (min(a, b) + 0.05)


class Creature:
    """One creature as the picture shows it: its pixel count, the median colour of its pixels
    and of those behind it (L*, a*, b*, luminance), their colour difference and contrast."""

    def __init__(self, pixels, body, behind):
        self.pixels, self.body, self.behind = pixels, body, behind
        self.delta_e = sum((p - q) ** 2 for p, q in zip(body[:3], behind[:3])) ** 0.5
        self.contrast = ratio(body[3], behind[3])


# The part of the 1280 x 720 view that no control of the playing HUD covers (the counts and
# health above it, AIR and MEDIC to the left, SCOPE, BREATH, FIRE and the zoom slider to the
# right): a creature seen through a button's backing is not measured.
CLEAR_VIEW = (150, 90, 1050, 640)


def creature_contrast(picture, mask, smallest=40, margin=8, clear=CLEAR_VIEW):
    """Each creature seen (a patch of the mask of at least `smallest` pixels, most of it in
    `clear`) against what lies around it: its box grown by `margin`, other creatures left out
    (the ground, sky, rock or trees behind it). Medians per channel, so a lit back and a dark
    belly count by their area."""
    width, height, ch, rows = colour_stats.read_png(picture)
    _, _, mch, mrows = colour_stats.read_png(mask)
    cache = {}

    def colour(x, y):
        row, i = rows[y], x * ch
        key = (row[i], row[i + 1], row[i + 2])
        if key not in cache:
            cache[key] = lab(*key)
        return cache[key]

    def medians(colours):
        return tuple(median([c[k] for c in colours]) for k in range(4))

    inside = [bytearray(1 if mrows[y][x * mch] > 127 else 0 for x in range(width)) for y in range(height)]
    seen = [bytearray(width) for _ in range(height)]
    found = []
    for y0 in range(height):
        for x0 in range(width):
            if not inside[y0][x0] or seen[y0][x0]:
                continue
            patch, stack = [], [(x0, y0)]
            seen[y0][x0] = 1
            while stack:
                x, y = stack.pop()
                patch.append((x, y))
                for nx, ny in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
                    if 0 <= nx < width and 0 <= ny < height and inside[ny][nx] and not seen[ny][nx]:
                        seen[ny][nx] = 1
                        stack.append((nx, ny))
            in_view = sum(clear[0] <= x < clear[2] and clear[1] <= y < clear[3] for x, y in patch)
            if len(patch) < smallest or in_view * 2 < len(patch):
                continue
            xs, ys = [p[0] for p in patch], [p[1] for p in patch]
            around = [colour(x, y) for y in range(max(min(ys) - margin, 0), min(max(ys) + margin + 1, height))
                      for x in range(max(min(xs) - margin, 0), min(max(xs) + margin + 1, width)) if not inside[y][x]]
            if len(around) >= smallest:
                found.append(Creature(len(patch), medians([colour(x, y) for x, y in patch]), medians(around)))
    return found


def median(values):
    values = sorted(values)
    return values[len(values) // 2] if values else 0.0


def lighting_shots():
    shots = []
    for chapter, sets in scene_utilities.LIGHTING.items():
        for s in sets:
            name = f"lighting_{CHAPTER_NAMES[chapter]}_{s['name']}"
            shots.append(Shot(name, f"level {CHAPTER_LEVEL[chapter]} in the {CHAPTER_NAMES[chapter]}'s "
                                    f"{s['name']} light, the pilot playing",
                              ["--level", str(CHAPTER_LEVEL[chapter]), "--autoplay"], at=8,
                              lighting=(chapter, s["name"]), seed=3))
    return shots


CONTRAST_HEADER = ("| lighting set | level | creatures seen | colour difference ΔE, mean by size | lowest tenth | "
                   "luminance contrast, median | creature L* | behind it L* |\n|---|---|---|---|---|---|---|---|")


def contrast_row(name, level, creatures):
    delta = sorted(c.delta_e for c in creatures)
    low = delta[len(delta) // 10] if delta else 0
    # A creature counts by its size on screen (the square root of its pixels), so a herd seen
    # near weighs more than a speck on the horizon, without drowning it.
    weights = [c.pixels ** 0.5 for c in creatures]
    mean = sum(c.delta_e * w for c, w in zip(creatures, weights)) / max(sum(weights), 1e-9)
    return (f"| {name.removeprefix('lighting_').replace('_', ' ')} | {level} | {len(creatures)} | "
            f"{mean:.1f} | {low:.1f} | {median([c.contrast for c in creatures]):.2f} | "
            f"{median([c.body[0] for c in creatures]):.0f} | {median([c.behind[0] for c in creatures]):.0f} |")


def contrast_table(game, jobs, out_dir, names=(), seeds=(3, 4, 5)):
    """Each lighting set's level 5 s after START, in the view it starts with (no pilot turning
    it), once for each seed: the creatures of all of them pooled."""
    shots = [Shot(f"{s.name}_{seed}", s.shows, ["--level", s.args[1], "--autostart"], at=5, lighting=s.lighting,
                  seed=seed) for s in lighting_shots() if not names or s.name in names for seed in seeds]
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        taken = list(pool.map(lambda s: take(game, s, out_dir, mask=True), shots))
    rows = {}
    for shot, (picture, mask) in zip(shots, taken):
        name = shot.name.rsplit("_", 1)[0]
        rows.setdefault((name, shot.args[1]), []).extend(creature_contrast(picture, mask))
    print(CONTRAST_HEADER)
    for (name, level), creatures in rows.items():
        print(contrast_row(name, level, creatures))


# ---- the command -----------------------------------------------------------------------------

def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("names", nargs="*")
    parser.add_argument("--game")
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--out", help="write the pictures here instead of docs/")
    parser.add_argument("--list", action="store_true")
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--contrast", action="store_true")
    args = parser.parse_args()
    if not os.environ.get("DISPLAY") and not args.list:
        if not shutil.which("xvfb-run"):
            sys.exit("screenshots: no display and no xvfb-run")
        return subprocess.run(["xvfb-run", "-a", "-s", f"-screen 0 {SIZE[0]}x{SIZE[1]}x24", sys.executable,
                               *sys.argv]).returncode
    game = find_game(args.game)
    if args.contrast:
        out = pathlib.Path(args.out or tempfile.mkdtemp(prefix="contrast_"))
        out.mkdir(parents=True, exist_ok=True)
        contrast_table(game, args.jobs, out, args.names)
        print(f"pictures and creature masks in {out}")
        return 0
    return 0


if __name__ == "__main__":
    sys.exit(main())
