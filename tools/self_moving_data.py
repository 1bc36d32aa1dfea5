"""Self-moving creatures: the fire-breathing walker, which charges the post when a level places
it (its `GoingToPick` is set in its template), or wanders when that is cleared. Its clips call
FOOTSETP's footsteps and FLAMEHANDLER's fire cues."""


def creature(name, chase):
    root = f"/{name}"
    components = [
        {"type": "BoxCollider", "fields": {"size": [0.8, 0.8, 2.4], "center": [0, 1.0, 0.1]}},
        {"type": "AudioSource", "fields": {"play_on_awake": False}},
        {"type": "Animator", "fields": {"controller": "anim/self_moving.json"}},
        {"type": "AnimalMovement", "fields": {"anim": root, "GoingToPick": chase, "speed": 3}},
        {"type": "FOOTSETP", "fields": {"_mySource": root, "StepClip": ["footstep_1", "footstep_2", "footstep_3"]}},
        {"type": "FLAMEHANDLER", "fields": {
            "MyIdleSource": f"{root}/idle_sound", "AnimOneClip": "roar_1", "AnimTwoClip": "flame_burst",
            "AnimThreeClip": "creature_hurt_1", "AnimFourClip": "creature_death_1",
            # No Cma: a template cannot name the scene's camera; the main camera shakes.
            "FLAME": f"{root}/flame", "EatingSound": ["eating_1", "eating_2"]}},
    ]
    if chase:
        components += [
            {"type": "enemy_damage", "fields": {"birdtype": 2, "anim_player": root,
                                                "blood_prefab": "templates/effects/blood"}},
            {"type": "enemy_properties"},
            {"type": "EnemyController", "fields": {"BloodParticle": "templates/effects/blood"}},
        ]
    o = {"name": name, "components": components, "children": [
        {"template": "models/walker", "name": "model"},
        {"name": "idle_sound", "components": [{"type": "AudioSource", "enabled": False,
                                               "fields": {"clip": "growl_idle", "loop": True, "play_on_awake": True}}]},
        {"name": "flame", "active": False, "position": [0, 1.3, 1.8], "components": [
            {"type": "ParticleSystem", "fields": {"duration": 1.2, "loop": False, "play_on_awake": True,
                                                  "bursts": [{"time": 0, "count": 24}], "start_lifetime": 0.6}},
            {"type": "MeshRenderer", "enabled": False, "fields": {"shape": 1, "material": "fire"}}]},
    ]}
    if chase:
        o["tag"] = "enemy_soldier"
    return o


def templates():
    return {"templates/creatures/fire_walker.json": creature("fire_walker", True)}
