#!/usr/bin/env python3
"""Measures the difficulty curve: the pilot plays every level at each skill with several seeds,
in parallel processes, and the win rates and level lengths go into a table and a plot.

    python3 tools/difficulty.py [--exe build/release/src/fernhollow] [--seeds 1,2,3]
                                [--skills perfect,good,idle] [--levels 1-84] [--jobs N] [--out DIR]

Writes docs/difficulty.md (the table, and what the good pilot's films of the last shot came to:
the longest in real seconds, and the shots staged farther than the level is wide),
docs/difficulty.json (every run, with its films) and docs/difficulty.png (win rate per level and
skill, and the good pilot's level length). Levels without a layout are
skipped. Each run has a fresh profile, so the level is played as if chosen from the menu.
`--out DIR` writes the three files elsewhere (a trial measurement that should not replace the
committed one).
"""
import argparse
import concurrent.futures
import json
import os
import pathlib
import re
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
DOCS = ROOT / "docs"  # where the files go; --out moves it
RESULT = re.compile(r"^result level=(\d+) won=(true|false) game_seconds=([0-9.]+)", re.M)


def parse_range(text):
    out = []
    for part in text.split(","):
        lo, _, hi = part.partition("-")
        out += range(int(lo), int(hi or lo) + 1)
    return out


def find_program(given):
    if given:
        return pathlib.Path(given)
    for preset in ("release", "ci", "debug"):
        exe = ROOT / "build" / preset / "src" / "fernhollow"
        if exe.exists():
            return exe
    sys.exit("difficulty: build the game first (cmake --preset release && cmake --build --preset release)")


def existing_levels(levels):
    folder = ROOT / "data" / "templates" / "levels"
    return [n for n in levels if (folder / f"level_{n}.json").exists()]


def level_width():
    """The widest ground a level stands on (the objects "ground" of the chapters' environments)."""
    def grounds(o):
        if o.get("name") == "ground":
            yield max(float(o["scale"][0]), float(o["scale"][2]))
        for child in o.get("children", []):
            yield from grounds(child)
    scene = json.loads((ROOT / "data" / "scenes" / "1.json").read_text())
    return max((w for o in scene["objects"] for w in grounds(o)), default=float("inf"))


def films_of(trace):
    """Each film of the last shot as [distance of the shot, real seconds until play came back,
    how it ended]: "back" (play came back), "run over" (the level's result came during the film
    and the run stopped two seconds later) or "never" (play never came back)."""
    films, open_film, last_rt = [], None, 0.0
    for line in trace.read_text().splitlines():
        e = json.loads(line)
        last_rt = e.get("rt", last_rt)
        if e["ev"] == "last_shot":
            if open_film:
                films.append(open_film[:2] + ["never"])
            open_film = [e["distance"], e["rt"], False]
        elif e["ev"] == "result" and open_film:
            open_film[2] = True
        elif e["ev"] == "camera" and e.get("view") == "player" and open_film:
            films.append([open_film[0], e["rt"] - open_film[1], "back"])
            open_film = None
    if open_film:
        films.append([open_film[0], last_rt - open_film[1], "run over" if open_film[2] else "never"])
    return [[round(d, 1), round(t, 2), end] for d, t, end in films]


def play(exe, level, skill, seed):
    with tempfile.TemporaryDirectory() as folder:
        trace = pathlib.Path(folder) / "trace.jsonl"
        run = subprocess.run([str(exe), "--headless", "--level", str(level), "--autoplay", "--pilot-skill", skill,
                              "--seed", str(seed), "--profile", str(pathlib.Path(folder) / "profile"), "--quiet",
                              "--trace", str(trace)],
                             capture_output=True, text=True, timeout=600)
        films = films_of(trace) if trace.exists() else []
    m = RESULT.search(run.stdout)
    if not m:
        return {"level": level, "skill": skill, "seed": seed, "won": False, "seconds": None, "films": films,
                "error": (run.stderr or run.stdout).strip()[-300:]}
    return {"level": level, "skill": skill, "seed": seed, "won": m.group(2) == "true", "seconds": float(m.group(3)),
            "films": films}


def film_lines(runs, skill):
    """What the films of the last shot came to over every run of one skill."""
    films = [(r, f) for r in runs if r["skill"] == skill for f in r.get("films", [])]
    if not films:
        return [f"The {skill} pilot's runs staged no film of the last shot."]
    width = level_width()
    longest_run, longest = max(films, key=lambda rf: rf[1][1])
    beyond = [rf for rf in films if rf[1][0] > width]
    never = [rf for rf in films if rf[1][2] == "never"]
    run_over = [rf for rf in films if rf[1][2] == "run over"]
    return [f"Films of the last shot in the {skill} pilot's runs: {len(films)} in {len({id(r) for r, _ in films})} runs; "
            f"the longest lasted {longest[1]:.1f} s of real time (level {longest_run['level']}, "
            f"seed {longest_run['seed']}, a shot at {longest[0]:.0f} units); "
            f"{len(beyond)} `last_shot` farther than the level is wide ({width:.0f} units); "
            f"{len(never)} never gave play back ({len(run_over)} still ran when the run stopped, "
            "two seconds after the level's result)."]


def summarise(runs, levels, skills):
    rows = {}
    for level in levels:
        row = {}
        for skill in skills:
            mine = [r for r in runs if r["level"] == level and r["skill"] == skill]
            won = [r for r in mine if r["won"]]
            row[skill] = {"runs": len(mine), "won": len(won),
                          "seconds": sum(r["seconds"] for r in won) / len(won) if won else None}
        rows[level] = row
    return rows


def chapter_of(level):
    return (level - 1) // 21 + 1


def write_table(rows, skills, seeds, all_runs):
    lines = ["# Difficulty, measured", "",
             f"The pilot played every level at each skill with seeds {', '.join(map(str, seeds))} "
             "(`python3 tools/difficulty.py`). Win rate per level and skill; length is the mean game time "
             "of the won runs, in seconds.", ""]
    chapters = sorted({chapter_of(l) for l in rows})
    lines += ["| chapter | " + " | ".join(f"{s} win rate" for s in skills) + " |",
              "|---|" + "---|" * len(skills)]
    for c in chapters:
        cells = []
        for s in skills:
            runs = sum(rows[l][s]["runs"] for l in rows if chapter_of(l) == c)
            won = sum(rows[l][s]["won"] for l in rows if chapter_of(l) == c)
            cells.append(f"{100 * won / runs:.0f} %" if runs else "-")
        lines.append(f"| {c} | " + " | ".join(cells) + " |")
    lines += ["", "| level | " + " | ".join(f"{s} won | {s} length" for s in skills) + " |",
              "|---|" + "---|---|" * len(skills)]
    for level, row in rows.items():
        cells = []
        for s in skills:
            r = row[s]
            cells.append(f"{r['won']}/{r['runs']}")
            cells.append(f"{r['seconds']:.0f}" if r["seconds"] is not None else "-")
        lines.append(f"| {level} | " + " | ".join(cells) + " |")
    lines += [""] + film_lines(all_runs, "good" if "good" in skills else skills[0])
    (DOCS / "difficulty.md").write_text("\n".join(lines) + "\n")


def plot(rows, skills):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    levels = list(rows)
    fig, (top, bottom) = plt.subplots(2, 1, figsize=(12, 7), sharex=True)
    for s in skills:
        rates = [100 * rows[l][s]["won"] / rows[l][s]["runs"] if rows[l][s]["runs"] else 0 for l in levels]
        top.plot(levels, rates, marker="o", markersize=3, label=s)
    top.set_ylabel("win rate (%)")
    top.set_ylim(-5, 105)
    top.legend(loc="lower left")
    skill = "good" if "good" in skills else skills[0]
    lengths = [rows[l][skill]["seconds"] or 0 for l in levels]
    bottom.bar(levels, lengths, color="#6a8f4e")
    bottom.axhline(60, color="grey", linestyle=":")
    bottom.axhline(240, color="grey", linestyle=":")
    bottom.set_ylabel(f"{skill} pilot's level length (s)")
    bottom.set_xlabel("level")
    bottom.set_xlim(0.5, 84.5)
    for ax in (top, bottom):
        for c in range(1, 4):
            ax.axvline(21 * c + 0.5, color="black", linewidth=0.6)
    fig.tight_layout()
    fig.savefig(DOCS / "difficulty.png", dpi=90)


def plot_with_system_python():
    """matplotlib may sit with the system's Python rather than the one on PATH."""
    for python in ("/usr/bin/python3",):
        if os.path.exists(python) and os.path.realpath(python) != os.path.realpath(sys.executable):
            return subprocess.run([python, __file__, "--plot-only", "--out", str(DOCS)]).returncode == 0
    return False


def draw(rows, skills):
    try:
        plot(rows, skills)
    except ImportError:
        if not plot_with_system_python():
            print("difficulty: no matplotlib, so no plot (apt-get install python3-matplotlib)", file=sys.stderr)


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--exe")
    p.add_argument("--seeds", default="1,2,3")
    p.add_argument("--skills", default="perfect,good,idle")
    p.add_argument("--levels", default="1-84")
    p.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    p.add_argument("--out", help="folder for the table, the runs and the plot (default docs/)")
    p.add_argument("--plot-only", action="store_true", help="redraw docs/difficulty.png from docs/difficulty.json")
    a = p.parse_args()
    global DOCS
    if a.out:
        DOCS = pathlib.Path(a.out).resolve()
    DOCS.mkdir(exist_ok=True)
    if a.plot_only:
        saved = json.loads((DOCS / "difficulty.json").read_text())
        draw(summarise(saved["runs"], saved["levels"], saved["skills"]), saved["skills"])
        return
    exe = find_program(a.exe)
    seeds = [int(s) for s in a.seeds.split(",")]
    skills = a.skills.split(",")
    levels = existing_levels(parse_range(a.levels))
    jobs = [(l, s, k) for l in levels for s in skills for k in seeds]
    with concurrent.futures.ThreadPoolExecutor(max_workers=a.jobs) as pool:
        runs = list(pool.map(lambda j: play(exe, *j), jobs))
    for r in runs:
        if "error" in r:
            print(f"difficulty: level {r['level']} {r['skill']} seed {r['seed']}: {r['error']}", file=sys.stderr)
    (DOCS / "difficulty.json").write_text(json.dumps({"levels": levels, "skills": skills, "seeds": seeds,
                                                      "runs": runs}, indent=0) + "\n")
    rows = summarise(runs, levels, skills)
    write_table(rows, skills, seeds, runs)
    draw(rows, skills)
    print(f"difficulty: {len(runs)} runs over {len(levels)} levels; docs/difficulty.md, docs/difficulty.png")


if __name__ == "__main__":
    main()
