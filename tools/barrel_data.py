"""Explosive barrels, for tools/make_models.py (the barrel, its wreck and a fragment) and
tools/make_scene_data.py (the templates): the barrel prop (tag "explosion_barrel", a collider
and `explosive_barrel`), the wreck it leaves, and its explosion, whose `ExplosionObject`
throws the fragments and plays the blast, with a flash and smoke beside it. Where barrels
stand is tools/layouts/barrels.toml (see tools/barrel_layouts.py)."""

import effect_templates

# The part helpers and shape codes are make_models.py's own; models() takes them from it.
part = group = None
BOX = CYLINDER = SPHERE = None

HEIGHT, RADIUS = 1.2, 0.4

MATERIALS = {
    "barrel_red": {"_Color": [0.72, 0.12, 0.08, 1]},
    "barrel_band": {"_Color": [0.2, 0.2, 0.2, 1]},
    "barrel_warning": {"_Color": [0.95, 0.78, 0.1, 1]},
    "barrel_scorched": {"_Color": [0.12, 0.1, 0.09, 1]},
    "smoke": {"_Color": [0.22, 0.21, 0.2, 0.7]},
    "blast_flash": {"_Color": [1.0, 0.85, 0.45, 1], "_EmissionColor": [1.0, 0.7, 0.3, 1], "shader": "unlit"},
}


def barrel():
    """A red drum with dark hoops and a yellow warning band, standing on y = 0."""
    hoop = lambda n, y: part(n, CYLINDER, "barrel_band", (0, y, 0), radius=RADIUS + 0.015, height=0.06, segments=20)
    return group("explosive_barrel", [
        part("drum", CYLINDER, "barrel_red", (0, HEIGHT / 2, 0), radius=RADIUS, height=HEIGHT, segments=20),
        hoop("hoop_low", 0.3), hoop("hoop_high", 0.9),
        part("warning", CYLINDER, "barrel_warning", (0, 0.6, 0), radius=RADIUS + 0.01, height=0.16, segments=20),
        part("lid", CYLINDER, "barrel_band", (0, HEIGHT + 0.01, 0), radius=RADIUS - 0.03, height=0.02, segments=20),
        part("cap", CYLINDER, "barrel_band", (0.2, HEIGHT + 0.03, 0), radius=0.05, height=0.05, segments=8),
    ])


def wreck():
    """What is left: a burst, blackened stump of the drum and torn sheets around it."""
    sheets = [part(f"sheet_{i}", BOX, "barrel_scorched", (0.5 * dx, 0.05, 0.5 * dz), (tilt, turn, 0),
                   size=(0.32, 0.03, 0.24))
              for i, (dx, dz, tilt, turn) in enumerate([(1, 0.2, 20, 10), (-0.8, 0.6, -15, 70), (0.1, -1, 30, -40)])]
    return group("barrel_wreck", [
        part("stump", CYLINDER, "barrel_scorched", (0, 0.18, 0), radius=RADIUS + 0.05, height=0.36, segments=14),
        part("rim", CYLINDER, "barrel_band", (0, 0.37, 0), radius=RADIUS + 0.08, height=0.03, segments=14),
        *sheets,
    ])


def fragment():
    """A bent piece of the drum's wall: red sheet, a scrap of hoop, a blackened torn edge."""
    return group("barrel_fragment", [
        part("sheet", BOX, "barrel_red", size=(0.22, 0.04, 0.3)),
        part("bent", BOX, "barrel_red", (0.14, 0.03, 0), (0, 0, 30), size=(0.1, 0.04, 0.3)),
        part("hoop", BOX, "barrel_band", (0, 0.025, 0.08), size=(0.24, 0.02, 0.05)),
        part("torn", BOX, "barrel_scorched", (-0.12, 0, 0), size=(0.04, 0.045, 0.3)),
    ])


def models(make_models):
    globals().update({n: getattr(make_models, n) for n in ("part", "group", "BOX", "CYLINDER", "SPHERE")})
    return {"explosive_barrel": barrel(), "barrel_wreck": wreck(), "barrel_fragment": fragment()}


def barrel_template():
    # The collider stands on the barrel's own object, so a shot's hit body is the barrel.
    return {"name": "explosive_barrel", "tag": "explosion_barrel", "components": [
        {"type": "BoxCollider", "fields": {"size": [2 * RADIUS, HEIGHT, 2 * RADIUS], "center": [0, HEIGHT / 2, 0]}},
        {"type": "explosive_barrel", "fields": {"blast_radius": 6, "blast_damage": 100, "chain_delay": 0.25,
                                                "centre_height": HEIGHT / 2,
                                                "explosion_prefab": "templates/effects/barrel_explosion",
                                                "wreck_prefab": "templates/props/barrel_wreck"}}],
        "children": [{"template": "models/explosive_barrel", "name": "model"}]}


def wreck_template():
    # It still stops a bullet, as the barrel did, but it is scenery now.
    return {"name": "barrel_wreck", "components": [
        {"type": "BoxCollider", "fields": {"size": [2 * RADIUS + 0.1, 0.4, 2 * RADIUS + 0.1], "center": [0, 0.2, 0]}}],
        "children": [{"template": "models/barrel_wreck", "name": "model"}]}


def explosion_template():
    return {"name": "barrel_explosion", "components": [
        {"type": "ExplosionObject", "fields": {"Force": [260, 420, 260], "Prefab": "templates/effects/barrel_fragment",
                                               "Num": 10, "Scale": 1, "RandomScale": False,
                                               "Sounds": ["explosion_1", "explosion_2"], "LifeTimeObject": 3}},
        {"type": "destroy_after", "fields": {"destroy_time": 9}}],
        "children": effect_templates.blast_children()}


def fragment_template():
    # Layer 8: flying sheets never take a shot or block the aim.
    return {"name": "barrel_fragment", "layer": 8, "components": [
        {"type": "BoxCollider", "fields": {"size": [0.22, 0.04, 0.3]}},
        {"type": "Rigidbody", "fields": {"mass": 1}}],
        "children": [{"template": "models/barrel_fragment", "name": "model"}]}


def templates():
    return {
        "templates/props/explosive_barrel.json": barrel_template(),
        "templates/props/barrel_wreck.json": wreck_template(),
        "templates/effects/barrel_explosion.json": explosion_template(),
        "templates/effects/barrel_fragment.json": fragment_template(),
    }
