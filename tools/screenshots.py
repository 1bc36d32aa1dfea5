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
import re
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
OTHER_TOOLS = {"difficulty.png": "tools/difficulty.py",
               # from the web build in headless Chromium: tests/web/run build/web/site docs
               "web_consent.png": "tests/web/run", "web_menu.png": "tests/web/run", "web_level.png": "tests/web/run"}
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
    """One picture: how to reach it and when to take it. `args` go to the game; `script` is
    its --script (one "<seconds> <verb> <args>" a line); `prepare` lists headless runs played on
    the same fresh profile first (progress to show, say); `at` is the game time of the
    picture (real time while the game stands frozen); `lighting` is (chapter, set) to show
    that set; `online` lets the simulated ads network and the promotion run. `after` is
    (trace event, {field: text it contains}, seconds): the picture is taken that long after the
    first such event of a headless --trace of the same run, in place of `at`, so it follows
    the moment when play changes."""

    def __init__(self, name, shows, args=(), script=(), at=3.0, lighting=None, language=None, seed=1,
                 prepare=(), online=False, after=None):
        self.name, self.shows, self.args, self.script = name, shows, list(args), list(script)
        self.at, self.lighting, self.language, self.seed = at, lighting, language, seed
        self.prepare, self.online, self.after = [list(p) for p in prepare], online, after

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


# An online shot's downloads and reports go nowhere: the packaged promotion stands in.
NOWHERE = "http://127.0.0.1:9/"
ADS_RELEASED = "2030-01-01"


def common(shot, profile, data):
    cmd = ["--profile", str(profile), "--seed", str(shot.seed), "--quiet"]
    if shot.online:
        # A date past the one the first run sets for releasing ads, so the videos are offered.
        cmd += ["--set", f"promo.base_url={NOWHERE}", "--set", f"remote_config.url={NOWHERE}",
                "--set", f"analytics.collector_url={NOWHERE}", "--today", ADS_RELEASED]
    else:
        cmd.append("--offline")
    if shot.language:
        cmd += ["--language", shot.language]
    if data:
        cmd += ["--data", str(data)]
    return cmd


def run(cmd, what):
    done = subprocess.run(cmd, capture_output=True, text=True, timeout=600)
    if done.returncode != 0:
        raise RuntimeError(f"{what}: the game exited {done.returncode}\n{' '.join(map(str, cmd))}\n"
                           f"{done.stdout[-2000:]}{done.stderr[-2000:]}")


def moment(game, shot, tmp, data):
    """The game time of the shot's `after`: a headless run of the same level, seed and pilot
    on a profile of its own, its trace searched for the event."""
    event, fields, seconds = shot.after
    profile, trace = tmp / "trace_profile", tmp / "trace.jsonl"
    profile.mkdir()
    run([str(game), "--headless", *common(shot, profile, data), *shot.args, "--trace", str(trace)],
        f"{shot.name} (finding its moment)")
    for line in trace.read_text().splitlines():
        e = json.loads(line)
        if e.get("ev") == event and all(text in str(e.get(k, "")) for k, text in fields.items()):
            return e["t"] + seconds
    raise RuntimeError(f"{shot.name}: no {event} {fields} in the trace of {' '.join(shot.args)}")


def take(game, shot, out_dir, mask=False):
    """Plays one shot on a fresh profile; returns (picture, mask or None)."""
    with tempfile.TemporaryDirectory(prefix="shot_") as tmp:
        tmp = pathlib.Path(tmp)
        profile = tmp / "profile"
        profile.mkdir()
        data = lighting_data(tmp / "data", *shot.lighting) if shot.lighting else None
        for step in shot.prepare:
            run([str(game), "--headless", *common(shot, profile, data), *step], f"{shot.name} (preparing)")
        at = moment(game, shot, tmp, data) if shot.after else shot.at
        out = out_dir / shot.file
        mask_file = out_dir / f"{shot.name}_mask.png" if mask else None
        cmd = [str(game), "--windowed", "--no-pause-on-focus-loss", "--size", f"{SIZE[0]}x{SIZE[1]}",
               *common(shot, profile, data),
               "--screenshot", str(out), "--at", f"{at:.3f}", *shot.args]
        if mask_file:
            cmd += ["--creature-mask", str(mask_file)]
        if shot.script:
            script = tmp / "script.txt"
            script.write_text("".join(f"{line}\n" for line in shot.script))
            cmd += ["--script", str(script)]
        run(cmd, shot.name)
        if not out.exists():
            raise RuntimeError(f"{shot.name}: no picture written")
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


def lighting_shots(seed=3):
    """Each chapter's lighting sets over a level of the chapter, 5 s after START in the view it
    starts with: the pictures in docs/, and (over more seeds) what --contrast measures."""
    shots = []
    for chapter, sets in scene_utilities.LIGHTING.items():
        for s in sets:
            name = f"lighting_{CHAPTER_NAMES[chapter]}_{s['name']}"
            place = CHAPTER_NAMES[chapter]
            shots.append(Shot(name, f"level {CHAPTER_LEVEL[chapter]} in the {place}' {s['name']} light, 5 s after START"
                              if place.endswith("s") else
                              f"level {CHAPTER_LEVEL[chapter]} in the {place}'s {s['name']} light, 5 s after START",
                              ["--level", str(CHAPTER_LEVEL[chapter]), "--autostart"], at=5,
                              lighting=(chapter, s["name"]), seed=seed))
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
    shots = []
    for seed in seeds:
        for shot in lighting_shots(seed):
            if not names or shot.name in names:
                shot.name = f"{shot.name}_{seed}"
                shots.append(shot)
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        taken = list(pool.map(lambda s: take(game, s, out_dir, mask=True), shots))
    rows = {}
    for shot, (picture, mask) in zip(shots, taken):
        name = shot.name.rsplit("_", 1)[0]
        rows.setdefault((name, shot.args[1]), []).extend(creature_contrast(picture, mask))
    print(CONTRAST_HEADER)
    for (name, level), creatures in rows.items():
        print(contrast_row(name, level, creatures))


# ---- the pictures ----------------------------------------------------------------------------

CONSENT = "0.5 tap /Canvas/consent_dialog/agree_button"
MENU = "/Canvas/main_menu_panel"
# The first run's language panel: three languages to a page, in data/locales/languages.json's order.
LANGUAGES = json.loads((DATA / "locales" / "languages.json").read_text())["languages"]


def first_run(language="en"):
    """Agrees to the consent and picks the language on the first run's language panel (the
    menu then shows in it, as it would for a player)."""
    number = LANGUAGES.index(language) + 1
    page = (number - 1) // 3 + 1
    turn = ["6.3 tap /Canvas/languages_panel/next_page_button"] * (page - 1)
    return [CONSENT, *turn, f"6.5 tap /Canvas/languages_panel/page_{page}/lang_{number}"]


FIRST_RUN = first_run()
# Three levels won by the pilot on the same profile: stars, coins and the next levels open.
PROGRESS = [["--autoplay", "--levels", "3"]]


def shots():
    play = f"7.0 tap {MENU}/play_button"
    take_weapon = "7.5 tap /Canvas/Weapon_Selection/next_button"
    chapter_1 = "8.0 tap /Canvas/mission_selection_panel/chapter_1/unlocked"
    settings = f"7.0 tap {MENU}/settings_button"
    level, one, soldiers = ["--level", "5"], ["--level", "1"], ["--level", "22"]
    out = [
        Shot("consent_dialog", "the start-up scene's data-consent question on a first run", at=1),
        Shot("main_menu", "the main menu after the consent and the first run's choice of language: the walkers "
                          "behind it, the promoted game's icon at the top left and the icon banner at the foot",
             script=FIRST_RUN, at=9, online=True),
        Shot("weapon_selection", "PLAY: the weapon screen with the sniper rifle's card", script=FIRST_RUN + [play], at=9),
        Shot("chapter_screen", "the chapter screen, chapter 1 open", script=FIRST_RUN + [play, take_weapon], at=9.5),
        Shot("level_grid", "chapter 1's level grid after three levels won by the pilot: their stars, level 4 open",
             script=["5.5 tap /Canvas/main_menu_panel/play_button", "6.0 tap /Canvas/Weapon_Selection/next_button",
                     "6.5 tap /Canvas/mission_selection_panel/chapter_1/unlocked", "8.0 drag 420 0 0.4"],
             prepare=PROGRESS, at=10),
        Shot("settings_panel_de", "the settings panel in German", script=first_run("de") + [settings], at=9),
        Shot("settings_panel_fr", "the settings panel in French", script=first_run("fr") + [settings], at=9),
        Shot("controls_panel", "the controls panel (settings, CONTROLS)",
             script=FIRST_RUN + [settings, "7.5 tap /Canvas/setting_menu_panel/controls_button"], at=9),
        Shot("controls_panel_de", "the controls panel in German",
             script=first_run("de") + [settings, "7.5 tap /Canvas/setting_menu_panel/controls_button"], at=9),
        Shot("coin_offer_de", "the coin offer in German, from the coins on the main menu",
             script=first_run("de") + [f"7.0 tap {MENU}/coins_button"], at=9),
        Shot("start_panel", "level 5's start panel: its number and goal", args=level, at=3),
        Shot("playing_hud", "level 5 in play, 6 s after START: the counts with their icons and backing, the "
                            "pointer to the charger", args=level + ["--autostart"], at=6),
        Shot("playing_hud_de", "the same in German", args=level + ["--autostart"], language="de", at=6),
        Shot("playing_hud_ru", "the same in Russian", args=level + ["--autostart"], language="ru", at=6),
        Shot("scope_raised", "the scope raised (key Z) over level 5", args=level + ["--autostart"],
             script=["2.0 key z"], at=4),
        Shot("scope_raised_de", "the same in German", args=level + ["--autostart"], script=["2.0 key z"],
             language="de", at=4),
        # A screenshot run steps the game as the headless runner does, so a moment found in a
        # headless trace of the same run comes at the same game time in the window.
        Shot("hit_blood", "level 1 through the scope: the pilot's shot striking a charging walker, its red blood",
             args=one + ["--autoplay"], after=("shot", {"object": "lion"}, 0.2)),
        Shot("result_panel", "level 1 won by the pilot: the stars earned and the named figures", args=one + ["--autoplay"],
             after=("result", {}, 0.9)),
        Shot("bullet_time_camera", "level 5's last creature shot: the camera beside the flying bullet",
             args=level + ["--autoplay"], after=("last_shot", {"kind": "bullet"}, 0.83)),
        Shot("golden_bullet", "level 11's last creature shot: the golden bullet's glow as the world slows",
             args=["--level", "11", "--autoplay"], after=("last_shot", {"kind": "golden"}, 0.38)),
        Shot("soldier_wave", "level 22: a wave of soldiers coming over the field, the pilot idle",
             args=soldiers + ["--autoplay", "--pilot-skill", "idle"], at=20),
        Shot("level_failed", "level 22 lost to the soldiers' fire: the fail panel and its reason",
             args=soldiers + ["--autoplay", "--pilot-skill", "idle"], after=("result", {}, 1.55)),
        Shot("helicopter_rocket", "level 25: the pilot's rocket closing on a helicopter",
             args=["--level", "25", "--autoplay"], after=("rocket", {}, 0.5)),
    ]
    out += lighting_shots()
    out.append(Shot("lighting_scope_dusk", "the scope raised in the valley's dusk, its shadows as sharp as the open view's",
                    args=level + ["--autostart"], script=["2.0 key z"], at=4, lighting=(1, "dusk")))
    return out


# ---- the command -----------------------------------------------------------------------------

def make(game, chosen, out_dir, jobs):
    out_dir.mkdir(parents=True, exist_ok=True)
    failed = []
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        futures = {pool.submit(take, game, s, out_dir): s for s in chosen}
        for future in concurrent.futures.as_completed(futures):
            shot = futures[future]
            try:
                future.result()
                print(f"{shot.file}: {shot.shows}", flush=True)
            except Exception as e:  # a failed shot is reported, the rest still made
                failed.append(shot.name)
                print(f"screenshots: {e}", file=sys.stderr, flush=True)
    return failed


def linked_pictures():
    """docs/ pictures the README and the docs link to: {file name: [where]}."""
    links = {}
    for page in [ROOT / "README.md", *DOCS.glob("*.md")]:
        prefix = "docs/" if page.parent == ROOT else ""
        for found in re.finditer(r"\]\((" + re.escape(prefix) + r"[^)/]+\.png)\)", page.read_text()):
            links.setdefault(found.group(1).removeprefix(prefix), []).append(page.name)
    return links


def check(game, every):
    """Quick: docs/ holds exactly the pictures this tool (or another named tool) makes, every
    picture a page links to is one of them, and two shots still play and write a full-size
    picture, one with its creature mask."""
    faults = []
    made = {s.file for s in every} | set(OTHER_TOOLS)
    present = {p.name for p in DOCS.glob("*.png")}
    faults += [f"docs/{n} is not made by tools/screenshots.py (remove it, or add its shot)" for n in sorted(present - made)]
    faults += [f"docs/{n} is missing: run python3 tools/screenshots.py {n[:-4]}" for n in sorted(made - present)]
    for name, pages in sorted(linked_pictures().items()):
        if name not in made:
            faults.append(f"{', '.join(sorted(set(pages)))} links docs/{name}, which no tool makes")
    quick = [s for s in every if s.name in ("consent_dialog", "start_panel")]
    with tempfile.TemporaryDirectory(prefix="screenshots_check_") as tmp:
        tmp = pathlib.Path(tmp)
        try:
            consent, _ = take(game, quick[0], tmp)
            level, mask = take(game, quick[1], tmp, mask=True)
        except RuntimeError as e:
            faults.append(str(e))
        else:
            for picture in (consent, level, mask):
                width, height, channels, rows = colour_stats.read_png(picture)
                if (width, height) != SIZE:
                    faults.append(f"{picture.name} is {width} x {height}, not {SIZE[0]} x {SIZE[1]}")
                colours = {bytes(row[x:x + 3]) for row in rows[::16] for x in range(0, width * channels, channels * 16)}
                if len(colours) < 2:
                    faults.append(f"{picture.name} is a single colour")
            if not creature_contrast(level, mask):
                faults.append("the creature mask of the start panel shows no creature")
    for f in faults:
        print(f"screenshots --check: {f}", file=sys.stderr)
    if not faults:
        print(f"screenshots --check: {len(made)} pictures accounted for, two shots played")
    return 1 if faults else 0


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
    every = shots()
    if args.list:
        for s in every:
            print(f"{s.file}: {s.shows}")
        return 0
    if not os.environ.get("DISPLAY"):
        if not shutil.which("xvfb-run"):
            sys.exit("screenshots: no display and no xvfb-run")
        return subprocess.run(["xvfb-run", "-a", "-s", f"-screen 0 {SIZE[0]}x{SIZE[1]}x24", sys.executable,
                               *sys.argv]).returncode
    game = find_game(args.game)
    if args.check:
        return check(game, every)
    if args.contrast:
        out = pathlib.Path(args.out or tempfile.mkdtemp(prefix="contrast_"))
        out.mkdir(parents=True, exist_ok=True)
        contrast_table(game, args.jobs, out, args.names)
        print(f"pictures and creature masks in {out}")
        return 0
    unknown = [n for n in args.names if n not in {s.name for s in every}]
    if unknown:
        sys.exit(f"screenshots: no picture named {', '.join(unknown)} (see --list)")
    chosen = [s for s in every if not args.names or s.name in args.names]
    failed = make(game, chosen, pathlib.Path(args.out) if args.out else DOCS, args.jobs)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
