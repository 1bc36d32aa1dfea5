#!/usr/bin/env python3
"""Writes the level layout templates from the readable chapter tables.

    python3 tools/make_layouts.py            # tools/layouts/chapter1.toml -> data/templates/levels/

Each layout is one template: the root carries `array_start_pos` (tag "env") and its children
are the spawn points, the player's post, the picking point and the wander and going-back
waypoint containers that the creatures find by tag.
"""
import json
import pathlib
import sys
import tomllib

import barrel_layouts
import soldier_layouts
import walker_layouts

ROOT = pathlib.Path(__file__).resolve().parent.parent
TABLES = sorted((ROOT / "tools" / "layouts").glob("chapter*.toml"))
OUT = ROOT / "data" / "templates" / "levels"


def point(name, x, z, y=0.0, tag=None):
    obj = {"name": name, "position": [x, y, z]}
    if tag:
        obj["tag"] = tag
    return obj


def waypoint_container(name, tag, points):
    if len(points) < 2:
        raise ValueError(f"{name}: a waypoint container needs at least two waypoints")
    return {"name": name, "tag": tag,
            "children": [point(f"{name}_{i}", x, z) for i, (x, z) in enumerate(points)]}


def layout(level, row, defaults, soldier_defaults):
    get = lambda key: row.get(key, defaults.get(key))
    name = f"level_{level}"
    elements, spawns = row["elements"], row["spawns"]
    if len(spawns) < len(elements):
        raise ValueError(f"level {level}: {len(elements)} elements but only {len(spawns)} spawn positions")
    chasers = row["chasers"]
    # A soldier level may have no creature to chase.
    if (not chasers and "soldiers" not in row) or any(h not in (1, 2, 3) for h in chasers):
        raise ValueError(f"level {level}: every chasing creature needs 1, 2 or 3 hit points")
    post = get("player_post")
    pick = get("picking_point")
    children = [point(f"spawn_{i}", x, z) for i, (x, z) in enumerate(spawns)]
    children.append({"name": "player_post", "position": post})
    children.append(point("picking_point", pick[0], pick[1]))
    children.append(waypoint_container("wander", "bird_moving_container", get("wander")))
    children.append(waypoint_container("going_back", "bird_movingback_container", get("going_back")))
    if "soldiers" in row:
        children += soldier_layouts.children(name, soldier_layouts.settings(row, soldier_defaults))
    children += walker_layouts.children(level)
    children += barrel_layouts.children(level, children)
    fields = {
        "array_enemy_pos": [f"/{name}/spawn_{i}" for i in range(len(spawns))],
        "level_elements": elements,
        "player_start_pos": f"/{name}/player_post",
        "PickingPoint": f"/{name}/picking_point",
        "MyLevelWave": [{
            "KillLionCumpolsory": bool(row.get("compulsory", False)),
            "LionsToChase": [{"HitPoints": h} for h in chasers],
            "RunningEnemiesToKill": row["idle_to_kill"],
        }],
        "speed_of_bird": get("speed_of_bird"),
        "speed_of_chasing": get("speed_of_chasing"),
        "rot_x_limits": get("rot_x_limits"),
        "level": level,
    }
    return {"name": name, "tag": "env",
            "components": [{"type": "array_start_pos", "fields": fields}],
            "children": children}


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    written = 0
    for table in TABLES:
        doc = tomllib.loads(table.read_text())
        defaults = doc.get("defaults", {})
        soldier_defaults = doc.get("soldier_defaults", {})
        for key, row in sorted(doc["level"].items(), key=lambda kv: int(kv[0])):
            level = int(key)
            try:
                data = layout(level, row, defaults, soldier_defaults)
            except (KeyError, ValueError) as e:
                sys.exit(f"{table.name}: level {level}: {e}")
            (OUT / f"level_{level}.json").write_text(json.dumps(data, indent=1) + "\n")
            written += 1
    print(f"wrote {written} layouts to {OUT.relative_to(ROOT)}")


if __name__ == "__main__":
    main()
