#!/usr/bin/env python3
"""Bakes the navigation mesh of every level into data/navmesh, so levels load their mesh
instead of building it at start.

    python3 tools/bake_navmeshes.py [path/to/fernhollow]

Each level is started headless (through the menu, as --level does) for ten seconds with --bake-navmesh; the program writes
each mesh it builds under the fingerprint of the geometry it came from. Files that no level
uses any more are removed. Run it after changing a chapter environment or the navigation
settings; the test suite fails while a level's mesh is not baked from its current geometry.
"""
import pathlib
import subprocess
import sys
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parent.parent
DATA = ROOT / "data"
OUT = DATA / "navmesh"


def find_program():
    if len(sys.argv) > 1:
        return pathlib.Path(sys.argv[1])
    for preset in ("release", "ci", "debug"):
        exe = ROOT / "build" / preset / "src" / "fernhollow"
        if exe.exists():
            return exe
    sys.exit("bake_navmeshes: build the game first (cmake --preset release && cmake --build --preset release)")


def levels():
    numbers = [int(p.stem.split("_")[1]) for p in (DATA / "templates" / "levels").glob("level_*.json")]
    return sorted(n for n in numbers if 1 <= n <= 84)


def main():
    exe = find_program()
    OUT.mkdir(exist_ok=True)
    started = time.time() - 1
    with tempfile.TemporaryDirectory() as profile:
        for level in levels():
            subprocess.run([str(exe), "--headless", "--level", str(level), "--frames", "600", "--quiet",
                            "--bake-navmesh", "--profile", profile, "--data", str(DATA)],
                           check=True, stdout=subprocess.DEVNULL)
    kept, removed = 0, 0
    for f in OUT.glob("*.nav"):
        if f.stat().st_mtime < started:
            f.unlink()
            removed += 1
        else:
            kept += 1
    print(f"bake_navmeshes: {len(levels())} levels, {kept} meshes, {removed} stale removed")


if __name__ == "__main__":
    main()
