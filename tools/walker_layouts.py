"""The fire-breathing walkers of the levels, from tools/layouts/walkers.toml: make_layouts.py
adds them to each level's layout. A charging walker is the template whose `GoingToPick` is set
(templates/creatures/fire_walker), a wandering one the template that walks the level's wander
waypoints (templates/creatures/walker); both step out of the layout as creatures of the scene."""
import math
import pathlib
import tomllib

from chapter_scenery import SCENERY

TABLE = pathlib.Path(__file__).resolve().parent / "layouts" / "walkers.toml"
# The levels' ground spans x -120..120 and z -80..160; a walker walks on it.
GROUND_X, GROUND_Z = (-115.0, 115.0), (-75.0, 155.0)


def _table():
    return tomllib.loads(TABLE.read_text()).get("level", {}) if TABLE.exists() else {}


def _walker(level, i, entry):
    where = f"{TABLE.name}: level {level}: walker {i}"
    at, charges = entry.get("at"), entry.get("charges")
    if not isinstance(charges, bool):
        raise ValueError(f"{where}: `charges` must be true or false")
    if not (isinstance(at, list) and len(at) == 2 and all(isinstance(v, (int, float)) for v in at)):
        raise ValueError(f"{where}: `at` must be [x, z]")
    x, z = at
    if not (GROUND_X[0] <= x <= GROUND_X[1] and GROUND_Z[0] <= z <= GROUND_Z[1]):
        raise ValueError(f"{where}: ({x}, {z}) is off the ground")
    if charges and (rock := _rock_in_the_way(level, x, z)):
        raise ValueError(f"{where}: the rock at {rock} stands between it and the post")
    template = "fire_walker" if charges else "walker"
    return {"template": f"templates/creatures/{template}", "name": f"{template}_{i}", "position": [x, 0.0, z]}


def _rock_in_the_way(level, x, z, margin=1.5):
    """A rock of the level's chapter near the straight line from (x, z) to the post at the
    origin: it would hide the charge from the player all the way in."""
    for (rx, rz), size in SCENERY[(level - 1) // 21 + 1]["rocks"]:
        t = max(0.0, min(1.0, (rx * x + rz * z) / (x * x + z * z)))
        if math.hypot(rx - t * x, rz - t * z) < size / 2 * math.sqrt(2) + margin:
            return (rx, rz)
    return None


def children(level, table=None):
    """The walkers of `level` as children of its layout (none for most levels)."""
    row = (table if table is not None else _table()).get(str(level), {})
    return [_walker(level, i, entry) for i, entry in enumerate(row.get("walkers", []))]
