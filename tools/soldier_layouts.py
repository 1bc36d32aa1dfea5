"""The soldier part of a level layout, for tools/make_layouts.py: the wandering and firing
position pools (tags "dest_wand" and "dest_pos"), the cover at each firing position, and the
helicopter and armoured-car spawn sets (tags "heli_spawn_pos" and "humvee_spawn_pos").

A level's `[level.N.soldiers]` table (with `[soldier_defaults]` for what it leaves out) says:
    waves, max_wave        waves of the level, and the bound of a wave's size (sizes 3 .. max_wave - 1)
    helis, humvees         helicopters and armoured cars of the level
    wander                 [x, z] wandering positions
    blockers               [x, z] sandbags; the soldier fires from just behind each
    pillars                [[x, z], [side x, side z]] pillars and the spot beside each it fires from
    heli_spawns, humvee_spawns   [x, z] where vehicles come in
    fire_walkers           [x, z] self-moving creatures that charge the post from there
The spawner's per-level arrays are read from the same tables (see spawner_arrays).
"""
import math

BEHIND = 1.8  # a blocker's firing spot, this far beyond it as seen from the post
ALONG = 0.9  # a second spot behind a sandbag, this far to the side of its first
# A new wave starts once at most this many enemies are left (the spawner's `min_enemies`).
MIN_ENEMIES = 1


def alive_at_most(table):
    """The most soldiers of the level alive at once: those left when a wave starts and the
    biggest wave (sizes 3 .. max_wave - 1)."""
    return MIN_ENEMIES + table["max_wave"] - 1


def settings(row, defaults):
    table = dict(defaults)
    table.update(row.get("soldiers", {}))
    return table


def _pos(name, x, z, y=0.0, **extra):
    o = {"name": name, "position": [x, y, z]}
    o.update(extra)
    return o


def _behind(x, z):
    d = math.hypot(x, z) or 1.0
    return round(x + BEHIND * x / d, 2), round(z + BEHIND * z / d, 2)


def _cover(name, model, x, z, size):
    return {"name": name, "tag": "blocker", "position": [x, size[1] / 2, z],
            "components": [{"type": "BoxCollider", "fields": {"size": list(size)}}],
            "children": [{"template": f"models/{model}", "name": "model", "position": [0, -size[1] / 2, 0]}]}


def _pool(root, name, tag, component, field, spots):
    return {"name": name, "tag": tag,
            "components": [{"type": component, "fields": {field: [f"/{root}/{name}/{s['name']}" for s in spots]}}],
            "children": spots}


def _spawn_set(root, name, tag, points):
    spots = [_pos(f"{name}_{i}", x, z) for i, (x, z) in enumerate(points)]
    return {"name": name, "tag": tag,
            "components": [{"type": "class_of_trans", "fields": {"trasn": [f"/{root}/{name}/{s['name']}" for s in spots]}}],
            "children": spots}


def children(root, table):
    """The layout children of a soldier level."""
    wander = [_pos(f"wand_{i}", x, z) for i, (x, z) in enumerate(table["wander"])]
    if len(wander) < 2:
        raise ValueError("a soldier level needs at least two wandering positions")
    covers, firing = [], []
    for i, (x, z) in enumerate(table.get("blockers", [])):
        covers.append(_cover(f"sandbags_{i}", "sandbags", x, z, (2.4, 1.0, 0.8)))
        bx, bz = _behind(x, z)
        firing.append(_pos(f"fire_{len(firing)}", bx, bz, components=[
            {"type": "target_properties", "fields": {"is_blocker": True}}]))
    for i, ((x, z), (sx, sz)) in enumerate(table.get("pillars", [])):
        covers.append(_cover(f"pillar_{i}", "pillar", x, z, (1.2, 4.0, 1.2)))
        bx, bz = _behind(x, z)
        n = len(firing)
        firing.append(_pos(f"fire_{n}", bx, bz, components=[
            {"type": "target_properties", "fields": {"is_pillar": True,
                                                     "pillar_new_destination": f"/{root}/dest_pos/fire_{n}/side"}}],
            children=[_pos("side", sx - bx, sz - bz)]))
    if len(firing) < 2:
        raise ValueError("a soldier level needs at least two firing positions")
    # Every soldier alive can hold a firing position: when the sandbags and pillars offer fewer,
    # sandbags take a second soldier at their side, in turn.
    blockers = table.get("blockers", [])
    if len(firing) < alive_at_most(table) and not blockers:
        raise ValueError("a soldier level needs sandbags to fire from for all its soldiers")
    for extra in range(alive_at_most(table) - len(firing)):
        bx, bz = _behind(*blockers[extra % len(blockers)])
        side = ALONG if (extra // len(blockers)) % 2 == 0 else -ALONG
        firing.append(_pos(f"fire_{len(firing)}", round(bx + side, 2), bz, components=[
            {"type": "target_properties", "fields": {"is_blocker": True}}]))
    out = [_pool(root, "dest_wand", "dest_wand", "position_distributor", "wandering_pos", wander),
           _pool(root, "dest_pos", "dest_pos", "dest_positions", "dest_pos", firing),
           {"name": "cover", "children": covers}]
    out += [{"template": "templates/creatures/fire_walker", "name": f"fire_walker_{i}", "position": [x, 0, z]}
            for i, (x, z) in enumerate(table.get("fire_walkers", []))]
    if table.get("helis", 0):
        out.append(_spawn_set(root, "heli_spawn_pos", "heli_spawn_pos", table["heli_spawns"]))
    if table.get("humvees", 0):
        out.append(_spawn_set(root, "humvee_spawn_pos", "humvee_spawn_pos", table["humvee_spawns"]))
    return out


def spawner_arrays(tables, levels):
    """The spawner's arrays, indexed by level number, from every chapter table."""
    arrays = {k: [0] * (levels + 1) for k in ("number_of_waves", "max_number_of_waves",
                                              "number_of_humvees", "number_of_helis")}
    for doc in tables:
        defaults = doc.get("soldier_defaults", {})
        for key, row in doc["level"].items():
            if "soldiers" not in row:
                continue
            level, table = int(key), settings(row, defaults)
            arrays["number_of_waves"][level] = table["waves"]
            arrays["max_number_of_waves"][level] = table["max_wave"]
            arrays["number_of_humvees"][level] = table.get("humvees", 0)
            arrays["number_of_helis"][level] = table.get("helis", 0)
    return arrays
