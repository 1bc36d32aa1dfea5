"""Explosive barrels in the level layouts, for tools/make_layouts.py: the positions in
tools/layouts/barrels.toml (level -> [[x, z], ...]) become a "barrels" child of the layout,
one barrel template each.

A barrel must leave the level playable: it keeps clear of every place a creature or soldier
stands, walks to or spawns at, of the post and the picking point, of the soldiers' cover and
of the chapter's rocks. A barrel too close to any of them stops the tool with its level and
position.
"""
import math
import pathlib
import tomllib

import chapter_scenery

TABLE = pathlib.Path(__file__).resolve().parent / "layouts" / "barrels.toml"
LEVELS_PER_CHAPTER = 21
CLEAR_OF_PLACES = 3.0  # from spawns, waypoints, firing spots, the post and the picking point
CLEAR_OF_COVER = 2.0   # from the middle of a sandbag wall or a pillar
CLEAR_OF_BARRELS = 1.5
ROCK_MARGIN = 1.0      # beyond a rock's half size


def _table():
    return tomllib.loads(TABLE.read_text()).get("barrels", {}) if TABLE.exists() else {}


def _places(nodes, origin=(0.0, 0.0)):
    """[(name, x, z, is_cover)] of every layout child and grandchild, in layout space."""
    out = []
    for n in nodes:
        p = n.get("position", [0, 0, 0])
        x, z = origin[0] + p[0], origin[1] + p[2]
        cover = n.get("tag") == "blocker"
        if "position" in n:
            out.append((n["name"], x, z, cover))
        if not cover:  # a wall's model is the wall
            out += _places(n.get("children", []), (x, z))
    return out


def _check(level, barrels, layout_children):
    chapter = (level - 1) // LEVELS_PER_CHAPTER + 1
    rocks = chapter_scenery.SCENERY[chapter]["rocks"]
    for i, (x, z) in enumerate(barrels):
        where = f"level {level}: barrel {i} at ({x}, {z})"
        for name, px, pz, cover in _places(layout_children):
            need = CLEAR_OF_COVER if cover else CLEAR_OF_PLACES
            if math.hypot(x - px, z - pz) < need:
                raise ValueError(f"{where} stands within {need} of {name}")
        for (rx, rz), size in rocks:
            if math.hypot(x - rx, z - rz) < size / 2 + ROCK_MARGIN:
                raise ValueError(f"{where} stands in the rock at ({rx}, {rz})")
        for j, (ox, oz) in enumerate(barrels[:i]):
            if math.hypot(x - ox, z - oz) < CLEAR_OF_BARRELS:
                raise ValueError(f"{where} stands on barrel {j}")


def children(level, layout_children):
    """The layout's "barrels" child, or nothing for a level without barrels."""
    barrels = _table().get(str(level), [])
    if not barrels:
        return []
    _check(level, barrels, layout_children)
    return [{"name": "barrels", "children": [
        {"template": "templates/props/explosive_barrel", "name": f"barrel_{i}", "position": [x, 0.0, z]}
        for i, (x, z) in enumerate(barrels)]}]
