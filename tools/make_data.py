#!/usr/bin/env python3
"""Rebuilds everything in data/ that the generators make: the models and materials, the level
scene with its creatures, effects and rigs, the start-up and menu scenes, and the level layouts.

    python3 tools/make_data.py            rebuild
    python3 tools/make_data.py --check    rebuild, then fail if data/ differs from what git holds

The folders the generators own (data/scenes, data/templates, data/models, data/materials)
are emptied first, so a file no generator writes any more shows up as deleted. The rest of
data/ is written by hand (settings, locales, animation controllers, the clip catalogue) or
made elsewhere: sounds and promotion content at setup (not committed), and the navigation
meshes by tools/bake_navmeshes.py, which needs a built game and a minute a chapter; the test
suite names any level whose committed mesh no longer matches its geometry.

Before it writes anything it checks that the generators import each other without a circle
and only at the top of a file, so any one of them can be read and run on its own.
"""
import argparse
import ast
import pathlib
import subprocess
import sys
import time

TOOLS = pathlib.Path(__file__).resolve().parent
ROOT = TOOLS.parent
DATA = ROOT / "data"
GENERATED = ["scenes", "templates", "models", "materials"]
# In this order; each reads only hand-written inputs (tools/layouts, data/locales, data/settings.json).
GENERATORS = ["make_models.py", "make_scene_data.py", "make_menu_scene.py", "make_layouts.py"]


def tool_imports():
    """{module: [(imported tool module, line, at top level)]} over every module in tools/."""
    names = {p.stem for p in TOOLS.glob("*.py")}
    graph = {}
    for path in sorted(TOOLS.glob("*.py")):
        tree = ast.parse(path.read_text(), str(path))
        top = {id(node) for node in tree.body}
        found = []
        for node in ast.walk(tree):
            if isinstance(node, ast.Import):
                mods = [a.name.split(".")[0] for a in node.names]
            elif isinstance(node, ast.ImportFrom) and node.level == 0 and node.module:
                mods = [node.module.split(".")[0]]
            else:
                continue
            found += [(m, node.lineno, id(node) in top) for m in mods if m in names]
        graph[path.stem] = found
    return graph


def import_faults(graph):
    faults = [f"tools/{mod}.py:{line}: imports {dep} inside a function; import it at the top"
              for mod, deps in graph.items() for dep, line, top in deps if not top]
    state = {}  # 1 while on the path being walked, 2 when done

    def walk(mod, path):
        state[mod] = 1
        for dep, _, _ in graph.get(mod, []):
            if state.get(dep) == 1:
                cycle = path[path.index(dep):] + [dep]
                faults.append("the generators import in a circle: " + " -> ".join(cycle))
            elif dep not in state:
                walk(dep, path + [dep])
        state[mod] = 2

    for mod in graph:
        if mod not in state:
            walk(mod, [mod])
    return faults


def rebuild():
    for folder in GENERATED:
        for f in (DATA / folder).rglob("*.json"):
            f.unlink()
    for tool in GENERATORS:
        subprocess.run([sys.executable, str(TOOLS / tool)], check=True, stdout=subprocess.DEVNULL)


def differences():
    out = subprocess.run(["git", "status", "--porcelain", "--", "data"], cwd=ROOT, check=True,
                         capture_output=True, text=True).stdout
    return [line for line in out.splitlines() if line.strip()]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true",
                        help="fail when the rebuilt data/ differs from what git holds")
    args = parser.parse_args()
    t0 = time.time()
    faults = import_faults(tool_imports())
    if faults:
        print("\n".join(faults), file=sys.stderr)
        return 1
    rebuild()
    print(f"make_data: {len(GENERATORS)} generators, {time.time() - t0:.1f} s")
    if args.check:
        changed = differences()
        if changed:
            print("make_data: data/ is not what tools/ make; run python3 tools/make_data.py and commit "
                  "the result (or the generator change it lacks):", file=sys.stderr)
            print("\n".join(changed), file=sys.stderr)
            subprocess.run(["git", "--no-pager", "diff", "--stat", "--", "data"], cwd=ROOT)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
