"""The soldier levels' part of the level scene, for tools/make_scene_data.py: the wave
spawner's fields, the rocket button and count on the playing HUD, the player's rocket
launcher, and the soldier, vehicle and rocket templates."""
import pathlib
import tomllib

import soldier_layouts

ROOT = pathlib.Path(__file__).resolve().parent.parent
TABLES = sorted((ROOT / "tools" / "layouts").glob("chapter*.toml"))
SECONDS_PER_WAVE = 60


def spawner(levels):
    fields = soldier_layouts.spawner_arrays([tomllib.loads(t.read_text()) for t in TABLES], levels)
    fields.update({"enemy_soldier_prefab": "templates/soldiers/soldier",
                   "humvee_prefab": "templates/soldiers/armoured_car",
                   "heli_prefab": "templates/soldiers/helicopter",
                   "seconds_per_wave": SECONDS_PER_WAVE,
                   # One value for every level: the next wave comes in while the last enemy of
                   # the one before still stands.
                   "min_enemies": soldier_layouts.MIN_ENEMIES})
    return {"type": "enemy_spawner", "fields": fields}


def hud_widgets(hud_panel, button, label, call):
    return [
        button("rocket_button", "ROCKET", (1, 0), (-300, 260), (150, 70),
               [call("/Player", "fire_rocket", "rocket_launcher")], color=(0.45, 0.3, 0.1, 0.85)),
        label("rocket_count", "0", (1, 0), (-300, 320), (120, 40)),
    ]


def launcher(hud_panel):
    return {"type": "rocket_launcher", "fields": {
        "rocket_prefab": "templates/soldiers/rocket",
        "rocket_count_text": f"{hud_panel}/rocket_count",
        "rocket_button": f"{hud_panel}/rocket_button"}}


def soldier():
    root = "/soldier"
    return {"name": "soldier", "tag": "enemy_soldier", "components": [
        {"type": "CapsuleCollider", "fields": {"radius": 0.35, "height": 1.8, "center": [0, 0.9, 0]}},
        {"type": "NavAgent", "fields": {"speed": 3.2, "angular_speed": 360, "acceleration": 10,
                                        "stopping_distance": 0.2}},
        {"type": "AudioSource", "fields": {"play_on_awake": False, "volume": 0.6}},
        {"type": "Animator", "fields": {"controller": "anim/soldier.json"}},
        {"type": "enemy_movement1"},
        {"type": "enemy_damage", "fields": {"birdtype": 2, "anim_player": root,
                                            "blood_prefab": "templates/effects/blood_ground",
                                            "explosion_prefeb": "templates/effects/explosion"}},
        {"type": "enemy_properties"},
        {"type": "EnemyController", "fields": {"BloodParticle": "templates/effects/blood"}},
        {"type": "FOOTSETP", "fields": {"_mySource": root, "StepClip": ["footstep_1", "footstep_2", "footstep_3"]}},
    ], "children": [
        {"template": "models/soldier", "name": "model"},
        # A head shot: the body hit is the head, its collider the soldier's.
        {"name": "head", "tag": "head", "position": [0, 1.66, 0],
         "components": [{"type": "Rigidbody", "fields": {"is_kinematic": True, "use_gravity": False}}],
         "children": [{"name": "head_collider", "tag": "enemy_soldier",
                       "components": [{"type": "SphereCollider", "fields": {"radius": 0.2}}]}]},
    ]}


def vehicle(name, kind, collider, fields, agent=None):
    components = [{"type": "BoxCollider", "fields": collider}]
    if agent:
        components.append({"type": "NavAgent", "fields": agent})
    components += [
        {"type": "AudioSource", "fields": {"play_on_awake": False}},
        {"type": "enemy_vehicle", "fields": {"kind": kind, "explosion_prefab": "templates/effects/explosion", **fields}},
        {"type": "addforceplanecrash"},
    ]
    return {"name": name, "tag": "vehicle", "components": components,
            "children": [{"template": f"models/{name}", "name": "model"}]}


def rocket():
    return {"name": "rocket", "layer": 8, "components": [
        {"type": "rocket", "fields": {"explosion_prefab": "templates/effects/explosion"}}],
        "children": [{"template": "models/rocket", "name": "model"}]}


def templates():
    return {
        "templates/soldiers/soldier.json": soldier(),
        "templates/soldiers/helicopter.json": vehicle(
            "helicopter", 0, {"size": [3.0, 2.6, 9.0]},
            {"speed": 14, "station_distance": 75, "cruise_height": 16, "orbit_speed": 4}),
        "templates/soldiers/armoured_car.json": vehicle(
            "armoured_car", 1, {"size": [2.4, 2.4, 4.6], "center": [0, 1.2, 0]},
            {"speed": 6, "station_distance": 55, "aim_height": 1.2}, agent={"speed": 6, "angular_speed": 120, "acceleration": 6}),
        "templates/soldiers/rocket.json": rocket(),
    }
