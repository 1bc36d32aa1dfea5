#!/usr/bin/env python3
"""Writes the procedural models in data/models/: object templates built from mesh renderer
shapes with coloured materials (data/materials/materials.json). Run it again after changing a
model here; the output is committed.

Shapes are centred on their object; cylinders, capsules and cones run along y, so a part
lying along z is turned 90 degrees about x (a cone's tip then points along +z).
"""
import json
import pathlib
import sys

import barrel_data
import soldier_models

import chapter_scenery
import last_shot_data
import scene_utilities

ROOT = pathlib.Path(__file__).resolve().parent.parent
OUT = ROOT / "data" / "models"

BOX, SPHERE, CAPSULE, CYLINDER, CONE = 0, 1, 2, 3, 4

MATERIALS = {
    # name: (r, g, b[, a]), optional shader, optional emission
    "walker_coat": {"_Color": [0.78, 0.6, 0.34, 1]},
    "walker_mane": {"_Color": [0.45, 0.28, 0.12, 1]},
    "walker_hoof": {"_Color": [0.2, 0.16, 0.12, 1]},
    "glow_marker": {"_Color": [0.6, 1.0, 0.3, 1], "_EmissionColor": [0.3, 0.6, 0.1, 1], "shader": "unlit"},
    "flyer_body": {"_Color": [0.42, 0.36, 0.3, 1]},
    "flyer_wing": {"_Color": [0.3, 0.25, 0.2, 1]},
    "flyer_head": {"_Color": [0.92, 0.92, 0.88, 1]},
    "flyer_beak": {"_Color": [0.95, 0.75, 0.15, 1]},
    "gun_metal": {"_Color": [0.16, 0.17, 0.19, 1]},
    "gun_metal_light": {"_Color": [0.42, 0.43, 0.46, 1]},
    "gun_wood": {"_Color": [0.45, 0.27, 0.12, 1]},
    "gun_polymer": {"_Color": [0.24, 0.26, 0.2, 1]},
    "scope_lens": {"_Color": [0.1, 0.2, 0.35, 1], "_EmissionColor": [0.03, 0.08, 0.15, 1]},
    "bark": {"_Color": [0.36, 0.24, 0.14, 1]},
    "needles": {"_Color": [0.13, 0.38, 0.16, 1]},
    "needles_dark": {"_Color": [0.09, 0.28, 0.12, 1]},
    "leaves": {"_Color": [0.3, 0.5, 0.18, 1]},
    "rock": {"_Color": [0.5, 0.5, 0.48, 1]},
    "rock_dark": {"_Color": [0.36, 0.36, 0.35, 1]},
    # The chapter grounds and the level's small things.
    "ground_1": {"_Color": [0.36, 0.47, 0.22, 1]},
    "ground_2": {"_Color": [0.62, 0.55, 0.36, 1]},
    "ground_3": {"_Color": [0.85, 0.88, 0.9, 1]},
    "ground_4": {"_Color": [0.42, 0.36, 0.28, 1]},
    "blood": {"_Color": [0.55, 0.05, 0.04, 1]},
    "fire": {"_Color": [1.0, 0.55, 0.1, 1], "_EmissionColor": [0.8, 0.35, 0.05, 1], "shader": "unlit"},
    "dust": {"_Color": [0.75, 0.7, 0.6, 0.6]},
    "brass": {"_Color": [0.8, 0.62, 0.25, 1]},
    "player_cloth": {"_Color": [0.3, 0.34, 0.26, 1]},
    **last_shot_data.MATERIALS,
    **scene_utilities.sky_materials(),
}


def part(name, shape, material, position=(0, 0, 0), rotation=None, size=None, radius=None, height=None,
         segments=None, children=None, tag=None):
    fields = {"shape": shape, "material": material}
    if size is not None:
        fields["size"] = list(size)
    if radius is not None:
        fields["radius"] = radius
    if height is not None:
        fields["height"] = height
    if segments is not None:
        fields["segments"] = segments
    o = {"name": name, "position": list(position), "components": [{"type": "MeshRenderer", "fields": fields}]}
    if rotation is not None:
        o["rotation"] = list(rotation)
    if tag:
        o["tag"] = tag
    if children:
        o["children"] = children
    return o


def group(name, children, position=(0, 0, 0), rotation=None):
    o = {"name": name, "position": list(position), "children": children}
    if rotation is not None:
        o["rotation"] = list(rotation)
    return o


ALONG_Z = (90, 0, 0)


def walker():
    """A four-legged creature standing on y = 0, facing +z, about 2.4 long and 1.3 high."""
    legs = []
    for side, x in (("left", -0.32), ("right", 0.32)):
        for end, z in (("front", 0.72), ("hind", -0.72)):
            legs.append(group(f"leg_{end}_{side}", [
                part("upper", CAPSULE, "walker_coat", (0, -0.2, 0), radius=0.13, height=0.55),
                part("lower", CYLINDER, "walker_coat", (0, -0.55, 0), radius=0.08, height=0.4, segments=12),
                part("paw", SPHERE, "walker_hoof", (0, -0.76, 0.04), radius=0.1, segments=12),
            ], position=(x, 0.86, z)))
    # The glow markers are the game's own objects, placed on the body by the creature templates:
    # they light up only while the creature charges.
    body = part("body", CAPSULE, "walker_coat", (0, 1.0, 0), ALONG_Z, radius=0.38, height=2.0)
    head = group("head", [
        part("skull", SPHERE, "walker_coat", (0, 0, 0), radius=0.3),
        part("muzzle", CAPSULE, "walker_coat", (0, -0.08, 0.28), ALONG_Z, radius=0.15, height=0.4),
        part("nose", SPHERE, "walker_hoof", (0, -0.02, 0.48), radius=0.06, segments=12),
        part("mane", SPHERE, "walker_mane", (0, 0.02, -0.12), radius=0.4),
        part("ear_left", CONE, "walker_mane", (-0.2, 0.28, -0.02), radius=0.08, height=0.18, segments=12),
        part("ear_right", CONE, "walker_mane", (0.2, 0.28, -0.02), radius=0.08, height=0.18, segments=12),
    ], position=(0, 1.32, 1.15))
    tail = group("tail", [
        part("tail_base", CYLINDER, "walker_coat", (0, 0, -0.3), ALONG_Z, radius=0.05, height=0.6, segments=10),
        part("tail_tuft", SPHERE, "walker_mane", (0, 0, -0.62), radius=0.1, segments=12),
    ], position=(0, 1.1, -1.0), rotation=(30, 0, 0))
    return group("walker", [body, head, tail] + legs)


def flyer():
    """A bird with spread wings, centred on its body, facing +z, about 2.6 across."""
    wings = []
    for side, sign in (("left", -1), ("right", 1)):
        wings.append(group(f"wing_{side}", [
            part("inner", BOX, "flyer_wing", (sign * 0.4, 0, 0), size=(0.8, 0.05, 0.5)),
            part("outer", BOX, "flyer_wing", (sign * 1.05, 0.02, -0.08), (0, sign * 12, 0), size=(0.6, 0.04, 0.38)),
        ], position=(sign * 0.2, 0.06, 0.05), rotation=(0, 0, sign * -8)))
    return group("flyer", [
        part("body", CAPSULE, "flyer_body", (0, 0, 0), ALONG_Z, radius=0.2, height=0.9),
        part("head", SPHERE, "flyer_head", (0, 0.08, 0.5), radius=0.15),
        part("beak", CONE, "flyer_beak", (0, 0.05, 0.7), ALONG_Z, radius=0.05, height=0.16, segments=12),
        part("tail", BOX, "flyer_wing", (0, 0.02, -0.55), (-8, 0, 0), size=(0.34, 0.03, 0.32)),
    ] + wings)


def sniper_rifle():
    """Bolt-action rifle with a scope, as held in the weapon view: grip at the origin, muzzle along +z."""
    return group("sniper_rifle", [
        part("stock", BOX, "gun_wood", (0, -0.03, -0.32), (-6, 0, 0), size=(0.07, 0.14, 0.46)),
        part("fore_end", BOX, "gun_wood", (0, -0.02, 0.3), size=(0.07, 0.07, 0.5)),
        part("receiver", CYLINDER, "gun_metal", (0, 0.03, 0.04), ALONG_Z, radius=0.028, height=0.3, segments=16),
        part("barrel", CYLINDER, "gun_metal", (0, 0.03, 0.55), ALONG_Z, radius=0.014, height=0.75, segments=12),
        part("muzzle_brake", CYLINDER, "gun_metal_light", (0, 0.03, 0.93), ALONG_Z, radius=0.02, height=0.06, segments=12),
        part("bolt_handle", CYLINDER, "gun_metal_light", (0.05, 0.03, -0.05), (0, 0, 90), radius=0.008, height=0.08, segments=8),
        part("bolt_knob", SPHERE, "gun_metal_light", (0.09, 0.03, -0.05), radius=0.016, segments=10),
        part("trigger_guard", BOX, "gun_metal", (0, -0.06, -0.02), size=(0.02, 0.03, 0.08)),
        part("magazine", BOX, "gun_metal", (0, -0.06, 0.1), size=(0.05, 0.06, 0.1)),
        group("scope", [
            part("tube", CYLINDER, "gun_metal", (0, 0, 0), ALONG_Z, radius=0.022, height=0.34, segments=16),
            part("objective", CYLINDER, "gun_metal", (0, 0, 0.19), ALONG_Z, radius=0.032, height=0.07, segments=16),
            part("eyepiece", CYLINDER, "gun_metal", (0, 0, -0.17), ALONG_Z, radius=0.028, height=0.06, segments=16),
            part("front_lens", CYLINDER, "scope_lens", (0, 0, 0.226), ALONG_Z, radius=0.029, height=0.004, segments=16),
            part("turret", CYLINDER, "gun_metal_light", (0, 0.03, 0), radius=0.012, height=0.03, segments=10),
            part("mount_front", BOX, "gun_metal", (0, -0.03, 0.08), size=(0.02, 0.03, 0.02)),
            part("mount_back", BOX, "gun_metal", (0, -0.03, -0.08), size=(0.02, 0.03, 0.02)),
        ], position=(0, 0.1, 0.05)),
    ])


def assault_rifle():
    """Semi-automatic rifle: box receiver, curved magazine, handguard and carry sight."""
    return group("assault_rifle", [
        part("stock", BOX, "gun_polymer", (0, -0.01, -0.3), size=(0.06, 0.11, 0.3)),
        part("receiver", BOX, "gun_metal", (0, 0.02, 0.05), size=(0.07, 0.09, 0.4)),
        part("grip", BOX, "gun_polymer", (0, -0.08, -0.06), (-15, 0, 0), size=(0.05, 0.12, 0.05)),
        part("magazine", BOX, "gun_metal", (0, -0.11, 0.12), (12, 0, 0), size=(0.05, 0.18, 0.08)),
        part("handguard", CYLINDER, "gun_polymer", (0, 0.02, 0.4), ALONG_Z, radius=0.035, height=0.3, segments=12),
        part("barrel", CYLINDER, "gun_metal", (0, 0.02, 0.68), ALONG_Z, radius=0.012, height=0.3, segments=10),
        part("flash_hider", CYLINDER, "gun_metal_light", (0, 0.02, 0.85), ALONG_Z, radius=0.017, height=0.05, segments=10),
        part("front_sight", BOX, "gun_metal", (0, 0.08, 0.6), size=(0.015, 0.07, 0.02)),
        part("carry_sight", BOX, "gun_metal", (0, 0.1, 0.02), size=(0.03, 0.04, 0.16)),
    ])


def shotgun():
    """Pump shotgun: barrel over a magazine tube, sliding fore-end, wooden stock."""
    return group("shotgun", [
        part("stock", BOX, "gun_wood", (0, -0.04, -0.34), (-8, 0, 0), size=(0.06, 0.13, 0.4)),
        part("receiver", BOX, "gun_metal", (0, 0.01, 0.0), size=(0.06, 0.1, 0.24)),
        part("barrel", CYLINDER, "gun_metal", (0, 0.04, 0.45), ALONG_Z, radius=0.02, height=0.7, segments=12),
        part("magazine_tube", CYLINDER, "gun_metal_light", (0, -0.01, 0.35), ALONG_Z, radius=0.016, height=0.5, segments=12),
        part("pump", CYLINDER, "gun_wood", (0, -0.01, 0.32), ALONG_Z, radius=0.03, height=0.2, segments=12),
        part("bead", SPHERE, "gun_metal_light", (0, 0.065, 0.79), radius=0.007, segments=8),
    ])


def revolver():
    """Six-shot revolver: a cylinder behind a long barrel, a wooden grip below the hammer."""
    return group("revolver", [
        part("frame", BOX, "gun_metal", (0, 0.01, 0.02), size=(0.04, 0.07, 0.14)),
        part("cylinder", CYLINDER, "gun_metal_light", (0, 0.02, 0.04), ALONG_Z, radius=0.03, height=0.08, segments=12),
        part("barrel", CYLINDER, "gun_metal", (0, 0.035, 0.22), ALONG_Z, radius=0.012, height=0.26, segments=10),
        part("sight", BOX, "gun_metal", (0, 0.055, 0.34), size=(0.006, 0.014, 0.01)),
        part("hammer", BOX, "gun_metal_light", (0, 0.05, -0.05), (-30, 0, 0), size=(0.012, 0.03, 0.012)),
        part("grip", BOX, "gun_wood", (0, -0.06, -0.06), (-18, 0, 0), size=(0.035, 0.12, 0.05)),
        part("trigger_guard", BOX, "gun_metal", (0, -0.03, 0.0), size=(0.01, 0.025, 0.05)),
    ])


def heavy_rifle():
    """Heavy bolt-action rifle: long fluted barrel with a muzzle brake, big scope, bipod."""
    return group("heavy_rifle", [
        part("stock", BOX, "gun_polymer", (0, -0.02, -0.36), (-4, 0, 0), size=(0.08, 0.15, 0.5)),
        part("cheek_rest", BOX, "gun_polymer", (0, 0.06, -0.3), size=(0.06, 0.04, 0.2)),
        part("receiver", BOX, "gun_metal", (0, 0.03, 0.06), size=(0.08, 0.08, 0.36)),
        part("barrel", CYLINDER, "gun_metal", (0, 0.03, 0.7), ALONG_Z, radius=0.02, height=0.95, segments=12),
        part("muzzle_brake", BOX, "gun_metal_light", (0, 0.03, 1.2), size=(0.07, 0.04, 0.08)),
        part("bolt_handle", CYLINDER, "gun_metal_light", (0.06, 0.03, -0.04), (0, 0, 90), radius=0.01, height=0.1, segments=8),
        part("bolt_knob", SPHERE, "gun_metal_light", (0.11, 0.03, -0.04), radius=0.02, segments=10),
        part("magazine", BOX, "gun_metal", (0, -0.05, 0.12), size=(0.06, 0.1, 0.12)),
        part("bipod_left", CYLINDER, "gun_metal", (-0.04, -0.1, 0.75), (0, 0, 20), radius=0.008, height=0.22, segments=8),
        part("bipod_right", CYLINDER, "gun_metal", (0.04, -0.1, 0.75), (0, 0, -20), radius=0.008, height=0.22, segments=8),
        group("scope", [
            part("tube", CYLINDER, "gun_metal", (0, 0, 0), ALONG_Z, radius=0.028, height=0.42, segments=16),
            part("objective", CYLINDER, "gun_metal", (0, 0, 0.24), ALONG_Z, radius=0.042, height=0.09, segments=16),
            part("front_lens", CYLINDER, "scope_lens", (0, 0, 0.287), ALONG_Z, radius=0.038, height=0.004, segments=16),
            part("eyepiece", CYLINDER, "gun_metal", (0, 0, -0.21), ALONG_Z, radius=0.034, height=0.07, segments=16),
            part("turret", CYLINDER, "gun_metal_light", (0, 0.04, 0), radius=0.015, height=0.04, segments=10),
        ], position=(0, 0.12, 0.06)),
    ])


def pine(name, height, crowns, crown_material):
    """A trunk on y = 0 and `crowns` cones, wide at the bottom."""
    trunk_h = height * 0.35
    parts = [part("trunk", CYLINDER, "bark", (0, trunk_h / 2, 0), radius=height * 0.035, height=trunk_h, segments=10)]
    for i in range(crowns):
        t = i / max(crowns - 1, 1)
        r = height * (0.26 - 0.12 * t)
        h = height * (0.42 - 0.1 * t)
        y = trunk_h * 0.7 + height * 0.2 * i + h / 2
        parts.append(part(f"crown_{i}", CONE, crown_material if i % 2 == 0 else "needles_dark", (0, y, 0),
                          radius=r, height=h, segments=14))
    return group(name, parts)


def rock(name, scale):
    s = scale
    return group(name, [
        part("main", SPHERE, "rock", (0, 0.25 * s, 0), radius=0.6 * s, segments=10),
        part("side", SPHERE, "rock_dark", (0.45 * s, 0.15 * s, 0.15 * s), radius=0.35 * s, segments=8),
        part("chip", BOX, "rock_dark", (-0.35 * s, 0.12 * s, -0.2 * s), (12, 35, 8), size=(0.4 * s, 0.3 * s, 0.35 * s)),
    ])


def flatten_rock(o):
    o["children"][0]["scale"] = [1.0, 0.55, 0.85]
    o["children"][1]["scale"] = [1.0, 0.7, 1.0]
    return o


# The layer of the player's own things, which the knocked-down view and the film cameras leave out.
PLAYER_LAYER = 8


def on_layer(o, layer):
    """The object and every part below it on the layer (a placed model keeps its parts' layers)."""
    o["layer"] = layer
    for child in o.get("children", []):
        on_layer(child, layer)
    return o


MODELS = {
    "walker": walker(),
    "flyer": flyer(),
    # The guns as the player holds them: a view that leaves the player's layer out (knocked
    # down at a lost level, a film) shows no rifle in the air where the player stood.
    "sniper_rifle": on_layer(sniper_rifle(), PLAYER_LAYER),
    "assault_rifle": on_layer(assault_rifle(), PLAYER_LAYER),
    "shotgun": on_layer(shotgun(), PLAYER_LAYER),
    "revolver": on_layer(revolver(), PLAYER_LAYER),
    "heavy_rifle": on_layer(heavy_rifle(), PLAYER_LAYER),
    "tree_pine": pine("tree_pine", 8.0, 3, "needles"),
    "tree_spruce": pine("tree_spruce", 12.0, 4, "needles_dark"),
    "rock_large": flatten_rock(rock("rock_large", 2.0)),
    "rock_small": flatten_rock(rock("rock_small", 0.7)),
}


MATERIALS.update(soldier_models.MATERIALS)
MODELS.update(soldier_models.models(sys.modules[__name__]))
MATERIALS.update(chapter_scenery.MATERIALS)
MODELS.update(chapter_scenery.models(sys.modules[__name__]))
MATERIALS.update(barrel_data.MATERIALS)
MODELS.update(barrel_data.models(sys.modules[__name__]))


def materials():
    out = []
    for name, props in MATERIALS.items():
        m = {"name": name}
        if "shader" in props:
            m["shader"] = props["shader"]
        m["colors"] = {k: v for k, v in props.items() if k.startswith("_") and isinstance(v, list)}
        floats = {k: v for k, v in props.items() if k.startswith("_") and not isinstance(v, list)}
        if floats:
            m["floats"] = floats
        out.append(m)
    return {"materials": out}


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    # One catalogue for every runtime: the engine reads it on first use of a material.
    catalogue = ROOT / "data" / "materials" / "materials.json"
    catalogue.parent.mkdir(parents=True, exist_ok=True)
    catalogue.write_text(json.dumps(materials(), indent=1) + "\n")
    for name, model in MODELS.items():
        (OUT / f"{name}.json").write_text(json.dumps(model, indent=1) + "\n")
    print(f"make_models: {len(MODELS)} models in {OUT.relative_to(ROOT)}")


if __name__ == "__main__":
    main()
