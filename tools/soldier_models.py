"""Models of the soldier levels, merged into tools/make_models.py's catalogue: the soldier
with his rifle, the armoured car, the helicopter, the rocket and the cover the soldiers fire
from (sandbags and pillars)."""

# The part helpers and shape codes are make_models.py's own; models() takes them from it.
part = group = None
BOX = SPHERE = CAPSULE = CYLINDER = CONE = ALONG_Z = None

MATERIALS = {
    "soldier_uniform": {"_Color": [0.33, 0.38, 0.24, 1]},
    "soldier_skin": {"_Color": [0.82, 0.64, 0.5, 1]},
    "soldier_helmet": {"_Color": [0.26, 0.3, 0.2, 1]},
    "soldier_boot": {"_Color": [0.14, 0.12, 0.1, 1]},
    "vehicle_olive": {"_Color": [0.36, 0.4, 0.26, 1]},
    "vehicle_dark": {"_Color": [0.16, 0.17, 0.15, 1]},
    "vehicle_glass": {"_Color": [0.25, 0.35, 0.42, 1]},
    "rocket_body": {"_Color": [0.72, 0.72, 0.68, 1]},
    "rocket_flame": {"_Color": [1.0, 0.7, 0.2, 1], "_EmissionColor": [1.0, 0.5, 0.1, 1], "shader": "unlit"},
    "sandbag": {"_Color": [0.64, 0.56, 0.4, 1]},
    "concrete": {"_Color": [0.55, 0.55, 0.52, 1]},
}


def soldier():
    leg = lambda side: part(f"leg_{side}", CAPSULE, "soldier_uniform", (0.13 * side, 0.45, 0), radius=0.11, height=0.9)
    boot = lambda side: part(f"boot_{side}", BOX, "soldier_boot", (0.13 * side, 0.06, 0.05), size=(0.16, 0.12, 0.3))
    arm = lambda side: part(f"arm_{side}", CAPSULE, "soldier_uniform", (0.3 * side, 1.2, 0.12), rotation=(-60, 0, 0),
                            radius=0.08, height=0.6)
    rifle = group("rifle", [
        part("stock", BOX, "gun_wood", (0, 0, -0.3), size=(0.06, 0.12, 0.3)),
        part("receiver", BOX, "gun_metal", (0, 0.02, 0.05), size=(0.07, 0.1, 0.45)),
        part("barrel", CYLINDER, "gun_metal", (0, 0.04, 0.5), rotation=ALONG_Z, radius=0.02, height=0.5),
        part("magazine", BOX, "gun_metal", (0, -0.1, 0.1), size=(0.05, 0.16, 0.08)),
    ], position=(0.12, 1.22, 0.38))
    return group("soldier", [
        leg(-1), leg(1), boot(-1), boot(1),
        # The torso is named "body": what a player aims at.
        part("body", CAPSULE, "soldier_uniform", (0, 1.15, 0), radius=0.22, height=0.75),
        part("vest", BOX, "soldier_helmet", (0, 1.2, 0.05), size=(0.42, 0.4, 0.3)),
        arm(-1), arm(1),
        part("face", SPHERE, "soldier_skin", (0, 1.62, 0), radius=0.14),
        part("helmet", SPHERE, "soldier_helmet", (0, 1.7, 0), radius=0.17),
        rifle,
    ])


def armoured_car():
    wheel = lambda x, z: part(f"wheel_{x}_{z}", CYLINDER, "vehicle_dark", (1.1 * x, 0.45, 1.4 * z),
                              rotation=(0, 0, 90), radius=0.45, height=0.35)
    return group("armoured_car", [
        part("body", BOX, "vehicle_olive", (0, 1.0, 0), size=(2.2, 1.0, 4.4)),
        part("cabin", BOX, "vehicle_olive", (0, 1.75, -0.3), size=(2.0, 0.7, 2.4)),
        part("windscreen", BOX, "vehicle_glass", (0, 1.75, 0.92), size=(1.8, 0.5, 0.05)),
        part("turret", CYLINDER, "vehicle_dark", (0, 2.25, -0.4), radius=0.4, height=0.3),
        part("gun", CYLINDER, "vehicle_dark", (0, 2.3, 0.5), rotation=ALONG_Z, radius=0.06, height=1.4),
        *[wheel(x, z) for x in (-1, 1) for z in (-1, 1)],
    ])


def helicopter():
    return group("helicopter", [
        part("body", CAPSULE, "vehicle_olive", (0, 0, 0), rotation=ALONG_Z, radius=1.3, height=5.5),
        part("canopy", SPHERE, "vehicle_glass", (0, 0.25, 1.9), radius=0.8),
        part("tail", CYLINDER, "vehicle_olive", (0, 0.3, -4.2), rotation=ALONG_Z, radius=0.25, height=4.0),
        part("fin", BOX, "vehicle_olive", (0, 0.9, -6.0), size=(0.1, 1.2, 0.8)),
        part("mast", CYLINDER, "vehicle_dark", (0, 1.25, 0), radius=0.15, height=0.5),
        part("rotor_a", BOX, "vehicle_dark", (0, 1.5, 0), size=(7.0, 0.08, 0.35)),
        part("rotor_b", BOX, "vehicle_dark", (0, 1.5, 0), size=(0.35, 0.08, 7.0)),
        part("skid_l", CYLINDER, "vehicle_dark", (-0.9, -1.3, 0), rotation=ALONG_Z, radius=0.06, height=3.6),
        part("skid_r", CYLINDER, "vehicle_dark", (0.9, -1.3, 0), rotation=ALONG_Z, radius=0.06, height=3.6),
    ])


def rocket():
    return group("rocket", [
        part("tube", CYLINDER, "rocket_body", (0, 0, 0), rotation=ALONG_Z, radius=0.08, height=0.9),
        part("nose", CONE, "rocket_body", (0, 0, 0.55), rotation=ALONG_Z, radius=0.08, height=0.2),
        part("flame", SPHERE, "rocket_flame", (0, 0, -0.55), radius=0.12),
    ])


def sandbags():
    return group("sandbags", [part(f"bag_{i}", CAPSULE, "sandbag", (-0.9 + 0.6 * i, 0.25 + 0.45 * (i % 2 == 1 and i < 3), 0),
                                   rotation=(0, 0, 90), radius=0.22, height=0.7) for i in range(4)])


def pillar():
    return group("pillar", [part("base", BOX, "rock_dark", (0, 0.15, 0), size=(1.5, 0.3, 1.5)),
                            part("column", BOX, "concrete", (0, 2.0, 0), size=(1.2, 3.5, 1.2)),
                            part("cap", BOX, "rock_dark", (0, 3.85, 0), size=(1.4, 0.3, 1.4))])


def models(make_models):
    names = ("part", "group", "BOX", "SPHERE", "CAPSULE", "CYLINDER", "CONE", "ALONG_Z")
    globals().update({n: getattr(make_models, n) for n in names})
    return {"soldier": soldier(), "armoured_car": armoured_car(), "helicopter": helicopter(),
            "rocket": rocket(), "sandbags": sandbags(), "pillar": pillar()}
