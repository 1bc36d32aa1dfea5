#!/usr/bin/env python3
"""The engine's benchmarks as ratios: the scene-scale cost per object and frame against the
plain C++ floor (engine / floor), and, when an older build is given, every figure of this build
against the same figure of that one (new / old), measured side by side on one pinned core.

    python3 bench/compare.py                       # this build alone (build/release)
    python3 bench/compare.py --old ../other/build/release --core 7

Each figure is the best of --repeats runs, old and new taking turns, so a busy machine slows
both alike. Wall time on a loaded machine still wanders; `valgrind --tool=callgrind` counts
(see the README) do not.
"""
import argparse
import json
import os
import re
import subprocess
import sys

SCENE_SIZES = (100, 1000, 10000)
LEVELS = (1, 84)


def run(cmd, core):
    if core is not None:
        cmd = ["taskset", "-c", str(core)] + cmd
    return subprocess.run(cmd, check=True, capture_output=True, text=True).stdout


class Build:
    def __init__(self, directory, name):
        self.name = name
        self.scene = os.path.join(directory, "bench", "bench_scene")
        self.level = os.path.join(directory, "bench", "bench_level")
        for program in (self.scene, self.level):
            if not os.access(program, os.X_OK):
                sys.exit(f"compare: no {program}; build the release preset there first")
        help_text = subprocess.run([self.scene, "--help"], capture_output=True, text=True).stdout
        self.scene_repeats = "--repeats" in help_text

    def scene_once(self, n, frames, core):
        cmd = [self.scene, "--n", str(n), "--frames", str(frames)]
        if self.scene_repeats:
            cmd += ["--repeats", "1"]
        line = run(cmd, core)
        values = dict(re.findall(r"(\w+)=([\d.]+)", line))
        return float(values["ns_per_object_frame"]), float(values["floor_ns"]) if "floor_ns" in values else None

    def levels_once(self, core):
        names = "|".join([f"BM_WholeLevel/{l}/" for l in LEVELS] + [f"BM_LevelLoad/{l}$" for l in (1, 22, 84)])
        out = run([self.level, f"--benchmark_filter={names}", "--benchmark_format=json"], core)
        figures = {}
        for b in json.loads(out)["benchmarks"]:
            if b["name"].startswith("BM_WholeLevel"):
                figures[b["name"].split("/")[0] + "/" + b["name"].split("/")[1]] = b["game_s_per_wall_s"]
            else:
                figures[b["name"]] = b["real_time"]  # milliseconds
        return figures


def best(values, higher_is_better=False):
    values = [v for v in values if v is not None]
    if not values:
        return None
    return max(values) if higher_is_better else min(values)


def fmt(v, digits=2):
    return "-" if v is None else f"{v:.{digits}f}"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--new", default="build/release", help="build directory measured (default: build/release)")
    parser.add_argument("--old", help="build directory to compare with")
    parser.add_argument("--core", type=int, help="pin every run to this core (taskset -c)")
    parser.add_argument("--repeats", type=int, default=5, help="runs of each figure; the best counts")
    parser.add_argument("--frames", type=int, default=600, help="frames per scene measurement")
    parser.add_argument("--no-levels", action="store_true", help="only the scene-scale benchmark")
    args = parser.parse_args()

    builds = [Build(args.new, "new")] + ([Build(args.old, "old")] if args.old else [])
    print(subprocess.run(["uptime"], capture_output=True, text=True).stdout.strip())
    if args.core is not None:
        print(f"pinned to core {args.core}, best of {args.repeats}")

    print("\nW(N): ns per object and frame (bench_scene)")
    header = f"{'N':>6}"
    for b in builds:
        header += f" | {b.name + ' engine':>11} {'floor':>6} {'ratio':>6}"
    if len(builds) == 2:
        header += " | new/old"
    print(header)
    for n in SCENE_SIZES:
        samples = {b.name: [] for b in builds}
        for _ in range(args.repeats):
            for b in builds:
                samples[b.name].append(b.scene_once(n, args.frames, args.core))
        row = f"{n:>6}"
        engines = {}
        for b in builds:
            engine = best([s[0] for s in samples[b.name]])
            floor = best([s[1] for s in samples[b.name]])
            engines[b.name] = engine
            row += f" | {fmt(engine):>11} {fmt(floor):>6} {fmt(engine / floor if floor else None):>6}"
        if len(builds) == 2:
            row += f" | {engines['new'] / engines['old']:.2f}"
        print(row)

    if args.no_levels:
        return
    print("\nWhole levels (bench_level, pilot playing): game seconds per wall second; loads in ms")
    samples = {b.name: [] for b in builds}
    for _ in range(args.repeats):
        for b in builds:
            samples[b.name].append(b.levels_once(args.core))
    keys = list(samples["new"][0].keys())
    header = f"{'benchmark':<18}" + "".join(f" | {b.name:>9}" for b in builds) + (" | new/old" if len(builds) == 2 else "")
    print(header)
    for key in keys:
        faster_is_higher = key.startswith("BM_WholeLevel")
        row = f"{key:<18}"
        figures = {}
        for b in builds:
            figures[b.name] = best([s.get(key) for s in samples[b.name]], faster_is_higher)
            row += f" | {fmt(figures[b.name], 1):>9}"
        if len(builds) == 2 and figures.get("old"):
            row += f" | {figures['new'] / figures['old']:.2f}"
        print(row)


if __name__ == "__main__":
    main()
