"""The last shot of a level, as data: the flying bullet, the bullet-time camera with its track
and cart rigs, the golden bullet, and their places in the level scene "1".

make_scene_data.py calls into this module; run that script, not this one.

Distances: the fire ray reaches 2000 units, so the bullet rigs' bands, which exclude both
their ends, overlap and together cover every distance from just above 0 to beyond that.
"""

import pathlib
import tomllib

PLAYER = "/Player"
RIGS = "templates/rigs"
BULLET = "templates/weapons/bullet"
GOLDEN = "templates/weapons/golden_bullet"
BULLET_TIME = "/bullet_time"

LAYOUTS = pathlib.Path(__file__).resolve().parent / "layouts"


def filmed_levels(table):
    """Levels whose goals need every creature: only there is the last kill the last enemy."""
    out = []
    for number, level in sorted(table["level"].items(), key=lambda kv: int(kv[0])):
        needed = len(level.get("chasers", [])) + level.get("idle_to_kill", 0) + (1 if level.get("compulsory") else 0)
        if needed >= len(level["elements"]):
            out.append(int(number))
    return out


def bullet_time_levels():
    """Per chapter, the filmed levels that get bullet time: every other one, starting with the
    first, so a chapter with two or more filmed levels shows both kinds."""
    chapters = []
    for n in range(1, 5):
        path = LAYOUTS / f"chapter{n}.toml"
        if not path.exists():
            break
        chapters.append(filmed_levels(tomllib.loads(path.read_text()))[::2])
    return chapters

# Scenery that would stand between a target camera and its creature.
COVER_LAYER = 9

MATERIALS = {
    "bullet_brass": {"_Color": [0.85, 0.66, 0.28, 1], "_EmissionColor": [0.2, 0.14, 0.04, 1]},
    "bullet_tip": {"_Color": [0.55, 0.35, 0.2, 1]},
    # The golden glow starts invisible; the bullet's fade raises its tint.
    "golden_glow": {"_Color": [1.0, 0.8, 0.25, 1], "_TintColor": [1.0, 0.78, 0.2, 0.0], "shader": "particles/additive"},
    "golden_core": {"_Color": [1.0, 0.86, 0.35, 1], "_EmissionColor": [0.9, 0.65, 0.15, 1], "shader": "unlit"},
    "barrel_steel": {"_Color": [0.3, 0.31, 0.33, 1]},
}


# Film cameras leave out layer 8, where the player's gun and body are; the bullets' colliders
# sit there too, so no ray takes them for a target, while their meshes are drawn.
FILM_CULLING = ~(1 << 8)


def mesh(name, shape, material, position=(0, 0, 0), rotation=(0, 0, 0), scale=(1, 1, 1), layer=0, **fields):
    return {"name": name, "layer": layer, "position": list(position), "rotation": list(rotation),
            "scale": list(scale), "components": [{"type": "MeshRenderer", "fields": {"shape": shape,
                                                                                   "material": material, **fields}}]}


# ---- the flying bullet -----------------------------------------------------------------------------

def bullet():
    # Drawn a few times its true size, so the film reads; cylinders run along y, so the body
    # is turned to lie along the flight.
    return {"name": "bullet", "layer": 8, "components": [
        {"type": "SphereCollider", "fields": {"radius": 0.2, "is_trigger": True}},
        {"type": "Rigidbody", "fields": {"is_kinematic": True, "use_gravity": False}},
        {"type": "AudioSource", "fields": {"play_on_awake": False}},
        {"type": "Bullet", "fields": {"bullet_mesh": "/bullet/visual", "death": "bullet_hit_flesh",
                                      "visualTransform": "/bullet/visual"}},
    ], "children": [
        {"name": "visual", "children": [
            mesh("body", 3, "bullet_brass", rotation=(90, 0, 0), radius=0.05, height=0.22, segments=16),
            mesh("tip", 4, "bullet_tip", position=(0, 0, 0.16), rotation=(90, 0, 0), radius=0.05, height=0.1,
                 segments=16),
            # A groove off the axis, so the spin shows.
            mesh("groove", 0, "bullet_tip", position=(0.045, 0, 0), size=[0.012, 0.012, 0.2]),
        ]},
    ]}


# ---- camera rigs ----------------------------------------------------------------------------------

def track(name, kind, waypoints, position=(0, 0, 0), rotation=(0, 0, 0), box=None, excluded=()):
    """A track template: the dolly track and its controller on one object, placed where the
    track sits relative to the bullet (bullet rigs) or to the creature (target rigs)."""
    root = f"/{name}"
    fields = {"path": root}
    components = [{"type": "DollyTrack", "fields": {"waypoints": [list(w) for w in waypoints]}}]
    if box is not None:
        centre, size = box
        # Only a volume to test with: off, so it never stands in the world.
        components.append({"type": "BoxCollider", "enabled": False, "fields": {"center": list(centre),
                                                                               "size": list(size)}})
        fields["boxCollider"] = root
    if kind == "bullet":
        components.append({"type": "RailcamBulletPathController", "fields": fields})
    else:
        fields["excludedMasks"] = list(excluded)
        components.append({"type": "RailcamEnemyPathController", "fields": fields})
    return {"name": name, "layer": 8, "position": list(position), "rotation": list(rotation),
            "components": components}


def cart(name, speed, fov):
    return {"name": name, "layer": 8, "components": [
        {"type": "DollyCart", "fields": {"speed": speed}},
        {"type": "CameraCartController", "fields": {"followTarget": True}},
    ], "children": [
        {"name": "virtual_camera", "layer": 8, "components": [
            {"type": "VirtualCamera", "fields": {"priority": 20, "field_of_view": fov}}]},
    ]}


BULLET_RIGS = [
    # name, min, max, track offset from the bullet, waypoints (bullet space: +z towards the target)
    ("bullet_near_side", 0, 30, (0.9, 0.2, -0.6), [(0, 0, 0), (0.2, 0.05, 0.8), (0, 0.1, 1.6)]),
    ("bullet_mid_side", 25, 90, (1.1, 0.25, -1.2), [(0, 0, 0), (0.35, 0.1, 1.4), (0, 0.2, 2.8)]),
    ("bullet_mid_high", 25, 90, (-0.9, 0.6, -1.4), [(0, 0, 0), (-0.3, 0.2, 1.2), (0, 0.1, 2.4)]),
    ("bullet_far_side", 80, 2100, (1.3, 0.3, -1.6), [(0, 0, 0), (0.4, 0.15, 1.8), (0, 0.3, 3.6)]),
]

TARGET_RIGS = [
    # name, waypoints around the creature (+z along the shot), box centre and size
    ("target_right", [(4.5, 1.4, -3.5), (5.5, 1.1, 0), (4.5, 1.4, 3.5)], (0, 1.5, 0), (10, 2.5, 8)),
    ("target_left", [(-4.5, 1.4, -3.5), (-5.5, 1.1, 0), (-4.5, 1.4, 3.5)], (0, 1.5, 0), (10, 2.5, 8)),
    ("target_front_high", [(-2.5, 3.5, 6), (0, 4.5, 7), (2.5, 3.5, 6)], (0, 3, 2), (6, 3, 8)),
]


def rig_templates():
    docs = {}
    for name, _, _, offset, points in BULLET_RIGS:
        docs[f"rigs/{name}_track"] = track(f"{name}_track", "bullet", points, position=offset)
        docs[f"rigs/{name}_cart"] = cart(f"{name}_cart", 0, 50)
    for name, points, centre, size in TARGET_RIGS:
        docs[f"rigs/{name}_track"] = track(f"{name}_track", "target", points, box=(centre, size),
                                           excluded=[COVER_LAYER])
        docs[f"rigs/{name}_cart"] = cart(f"{name}_cart", 12, 40)
    return docs


def bullet_time():
    """The bullet-time camera's object: the controller, its time-scale switch and the
    director's camera, drawn over the player's views while it is on."""
    setups = [{"avaliableTrack": f"{RIGS}/{n}_track", "avaliableDolly": f"{RIGS}/{n}_cart",
               "minDistance": lo, "maxDistance": hi} for n, lo, hi, _, _ in BULLET_RIGS]
    targets = [{"avaliableTrack": f"{RIGS}/{n}_track", "avaliableDolly": f"{RIGS}/{n}_cart"}
               for n, _, _, _ in TARGET_RIGS]
    return {"name": "bullet_time", "components": [
        {"type": "TimeScaleController", "fields": {"slowTimeScale": 0.1}},
        {"type": "BulletTimeController", "fields": {
            "cameraBrain": f"{BULLET_TIME}/camera_brain", "bulletTackingSetup": setups,
            "enemyTrackingSetup": targets, "distanceToChangeCamera": 5, "finishingCameraDuration": 3.5}},
    ], "children": [
        {"name": "camera_brain", "active": False, "components": [
            {"type": "Camera", "fields": {"field_of_view": 50, "near_clip_plane": 0.05, "far_clip_plane": 600,
                                          "depth": 5, "culling_mask": FILM_CULLING}},
            {"type": "CameraDirector"}]},
    ]}


# ---- the golden bullet --------------------------------------------------------------------------

def _keys(*points):
    """Curve keys from (time, value, slope) triples."""
    return {"keys": [{"time": t, "value": v, "in_tangent": d, "out_tangent": d} for t, v, d in points]}


# The golden bullet's camera swings out to the left of the bullet within its flight (a third
# of a second of game time at the usual distances) and settles in closer on a longer one,
# keeping it in view (the yaw and pitch follow the offset): positions in the bullet's frame.
CAM_ANIM1 = {
    "local_position": {"x": _keys((0, 0.35, 0), (0.3, -0.55, 0), (1.0, -0.2, 0)),
                       "y": _keys((0, 0.25, 0), (0.3, 0.4, 0), (1.0, 0.3, 0)),
                       "z": _keys((0, -1.4, 0), (0.3, -1.1, 0.6), (1.0, -0.9, 0))},
    "local_euler_angles": {"x": _keys((0, 6, 0), (0.3, 16, 0), (1.0, 14, 0)),
                           "y": _keys((0, -12, 0), (0.3, 27, 0), (1.0, 12, 0))},
}


def golden_bullet():
    root = "/golden_bullet"
    return {"name": "golden_bullet", "layer": 8, "components": [
        {"type": "golden_effect_controller", "fields": {"cam_object": f"{root}/follow_camera"}},
        {"type": "golden_bullet_sounds", "fields": {
            "bullet_fire_sound": "golden_bullet_fire", "bullet_moving_sound": "golden_bullet_moving",
            "bullet_hit_sound": "golden_bullet_hit", "audio_player": f"{root}/audio"}},
        {"type": "golden_bullet_starter", "fields": {"barrel_obj": f"{root}/barrel", "muzzle": f"{root}/muzzle_flash"}},
        {"type": "fade_in_out", "fields": {"mat_to_fade": "golden_glow", "render_to_fade": f"{root}/glow"}},
    ], "children": [
        mesh("core", 1, "golden_core", scale=(0.09, 0.09, 0.22)),
        mesh("glow", 1, "golden_glow", scale=(0.4, 0.4, 0.7)),
        mesh("barrel", 3, "barrel_steel", position=(0, 0, -0.3), rotation=(90, 0, 0), radius=0.05, height=0.5,
             segments=16),
        {"name": "muzzle_flash", "active": False, "position": [0, 0, -0.05], "components": [
            {"type": "ParticleSystem", "fields": {"duration": 0.15, "loop": False, "play_on_awake": True,
                                                  "bursts": [{"time": 0, "count": 16}], "start_lifetime": 0.25,
                                                  "start_speed": 2.5, "start_size": 0.12,
                                                  "start_color": [1, 0.75, 0.3, 1], "cone_angle": 25}},
            {"type": "MeshRenderer", "enabled": False, "fields": {"shape": 1, "material": "fire"}}]},
        {"name": "audio", "components": [{"type": "AudioSource", "fields": {"play_on_awake": False}}]},
        # Behind and a little above the bullet, riding with it until the hit sends it home.
        {"name": "follow_camera", "position": [0.35, 0.25, -1.4], "rotation": [6, -12, 0], "components": [
            {"type": "Camera", "fields": {"field_of_view": 50, "near_clip_plane": 0.05, "far_clip_plane": 600,
                                          "depth": 5, "culling_mask": FILM_CULLING}},
            {"type": "LegacyAnimation", "fields": {"clip": "cam_anim1", "play_automatically": False, "clips": [
                {"name": "cam_anim1", "length": 3.0, "loop": False, **CAM_ANIM1}]}},
            {"type": "goBack_to_player"}]},
    ]}


# ---- the level scene's parts -----------------------------------------------------------------------

def templates():
    """Every template of the last shot, by its path under data/templates."""
    docs = {"weapons/bullet": bullet(), "weapons/golden_bullet": golden_bullet()}
    docs.update(rig_templates())
    return docs


def scene_objects():
    return [bullet_time(),
            {"name": "golden_bullet_setter", "components": [
                {"type": "golden_bullet_setter", "fields": {"bullet_time_levels": bullet_time_levels()}}]}]


def gun_fields(path, sniper):
    """What a gun needs for the last shot; only the sniper rifle films it."""
    return {"bulletTimeController": BULLET_TIME, "bulletPrefab": BULLET, "shootingForce": 60,
            "golden_bullet_pos": f"{path}/muzzle", "golden_bullet_obj": GOLDEN, "spawnGoldenbullet": sniper}
