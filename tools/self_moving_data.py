"""Self-moving creatures: the fire-breathing walker, which charges the post when a level places
it (templates/creatures/fire_walker, `GoingToPick` set) or wanders between the level's wander
waypoints (templates/creatures/walker); and the harmless walkers behind the main menu. Their
clips call FOOTSETP's footsteps and FLAMEHANDLER's fire cues."""

STEPS = ["footstep_1", "footstep_2", "footstep_3"]


def cues(root):
    return [
        {"type": "FOOTSETP", "fields": {"_mySource": root, "StepClip": STEPS}},
        {"type": "FLAMEHANDLER", "fields": {
            "MyIdleSource": f"{root}/idle_sound", "AnimOneClip": "roar_1", "AnimTwoClip": "flame_burst",
            "AnimThreeClip": "creature_hurt_1", "AnimFourClip": "creature_death_1",
            # No Cma: a template cannot name the scene's camera; the main camera shakes.
            "FLAME": f"{root}/flame", "EatingSound": ["eating_1", "eating_2"]}},
    ]


def body_children():
    return [
        {"template": "models/walker", "name": "model"},
        {"name": "idle_sound", "components": [{"type": "AudioSource", "enabled": False,
                                               "fields": {"clip": "growl_idle", "loop": True, "play_on_awake": True}}]},
        {"name": "flame", "active": False, "position": [0, 1.3, 1.8], "components": [
            {"type": "ParticleSystem", "fields": {"duration": 1.2, "loop": False, "play_on_awake": True,
                                                  "bursts": [{"time": 0, "count": 24}], "start_lifetime": 0.6}},
            {"type": "MeshRenderer", "enabled": False, "fields": {"shape": 1, "material": "fire"}}]},
    ]


def creature(name, chase):
    """A walker of the levels: shootable, it dies at the first hit as an idle kill."""
    root = f"/{name}"
    components = [
        {"type": "BoxCollider", "fields": {"size": [0.8, 0.8, 2.4], "center": [0, 1.0, 0.1]}},
        {"type": "AudioSource", "fields": {"play_on_awake": False}},
        {"type": "Animator", "fields": {"controller": "anim/self_moving.json"}},
        {"type": "AnimalMovement", "fields": {"anim": root, "GoingToPick": chase, "speed": 3}},
        *cues(root),
        {"type": "enemy_damage", "fields": {"birdtype": 2, "anim_player": root,
                                            "blood_prefab": "templates/effects/blood"}},
        {"type": "enemy_properties"},
        {"type": "EnemyController", "fields": {"BloodParticle": "templates/effects/blood"}},
    ]
    return {"name": name, "tag": "enemy_soldier", "components": components, "children": body_children()}


def menu_walker():
    """A walker behind the main menu: nothing to shoot and nothing it threatens, so no body
    for rays, no damage and no enemy tag. With no level layout it keeps its own `speed`."""
    root = "/menu_walker"
    return {"name": "menu_walker", "components": [
        {"type": "AudioSource", "fields": {"play_on_awake": False}},
        {"type": "Animator", "fields": {"controller": "anim/self_moving.json"}},
        {"type": "AnimalMovement", "fields": {"anim": root, "speed": 1.4, "CalledLookat": True}},
        *cues(root),
    ], "children": body_children()}


def templates():
    return {"templates/creatures/fire_walker.json": creature("fire_walker", True),
            "templates/creatures/walker.json": creature("walker", False),
            "templates/creatures/menu_walker.json": menu_walker()}


# The menu camera stands at the origin looking along +z; the lion stands at (2.8, -1.7, 7.5).
MENU_GROUND_Y = -1.7
MENU_WAYPOINTS = [(-7, 13), (-3, 19), (3, 15), (7, 21), (0, 11), (-8, 23), (5, 26)]
MENU_WALKERS = [(-5, 16), (2, 20), (6, 13)]


def menu_objects():
    """Ground, waypoints and three walkers seen behind the main menu's panels."""
    y = MENU_GROUND_Y
    return [
        {"name": "menu_ground", "position": [0, y - 0.5, 24], "scale": [80, 1, 60],
         "components": [{"type": "MeshRenderer", "fields": {"shape": 0, "material": "ground_1"}}]},
        {"name": "menu_wander", "tag": "bird_moving_container", "position": [0, y, 0],
         "children": [{"name": f"w{i}", "position": [x, 0, z]} for i, (x, z) in enumerate(MENU_WAYPOINTS)]},
        *[{"template": "templates/creatures/menu_walker", "name": f"menu_walker_{i}", "position": [x, y, z]}
          for i, (x, z) in enumerate(MENU_WALKERS)],
    ]
