"""The particle effects of play, for tools/make_scene_data.py and tools/barrel_data.py: blood,
the puffs a shot knocks out of what it strikes, the tracer, the muzzle flash and the blasts.

Colours are in display gamma. An effect's emitter sends its particles along its forward axis;
the ones that rise are turned to +y. Looks: "Soft" discs, ragged "Puff"s (smoke, dust) and
"Streak"s stretched along their flight (tracers, grit, splinters); "additive" ones glow.
The impact puffs are tinted by the gun with the colour of the surface struck, so their colours
here are multipliers of it.
"""

UP = [-90, 0, 0]


def system(name, count, speed, life, size, start, end, look="Soft", cone=25, rotation=None, position=None,
           at=0.0, duration=0.5, **extra):
    """One burst of `count` particles `at` seconds in, fading from `start` to `end`."""
    fields = {"duration": duration, "loop": False, "play_on_awake": True,
              "bursts": [{"time": at, "count": count}], "rate_over_time": 0,
              "start_speed": speed, "start_lifetime": life, "start_size": size,
              "start_color": list(start), "color_over_lifetime": True, "end_color": list(end),
              "look": look, "cone_angle": cone, **extra}
    o = {"name": name, "components": [{"type": "ParticleSystem", "fields": fields}]}
    if rotation is not None:
        o["rotation"] = list(rotation)
    if position is not None:
        o["position"] = list(position)
    return o


def effect(name, children, lifetime, components=()):
    return {"name": name, "components": [*components, {"type": "destroy_after", "fields": {"destroy_time": lifetime}}],
            "children": children}


def blood(name, height):
    """A spray of drops that falls back and a red mist, `height` below the effect's own place
    (a creature's blood is made above its root, at the height of a flying body)."""
    at = [0, -height, 0]
    return effect(name, [
        system("drops", 30, 4.5, 0.75, 0.2, (0.62, 0.03, 0.03, 1), (0.38, 0.0, 0.0, 0), cone=55, rotation=UP,
               position=at, gravity_modifier=1.0, start_speed_random=0.6, start_size_random=0.5,
               start_lifetime_random=0.3, emit_radius=0.15),
        system("mist", 8, 1.2, 1.1, 1.1, (0.58, 0.04, 0.04, 0.85), (0.42, 0.02, 0.02, 0), look="Puff", cone=90,
               rotation=UP, position=at, end_size=2.6, drag=2.0, start_size_random=0.4, emit_radius=0.2),
    ], 3)


def dust():
    """Ground struck: a ragged puff of its colour that billows and settles, and grit thrown up."""
    return effect("dust", [
        system("puff", 10, 2.6, 1.8, 0.55, (1.35, 1.25, 1.15, 0.85), (1.35, 1.25, 1.15, 0), look="Puff", cone=35,
               end_size=3.4, drag=3.0, gravity_modifier=-0.02, start_speed_random=0.7, start_lifetime_random=0.4,
               start_size_random=0.4),
        system("grit", 14, 7.5, 0.6, 0.05, (0.8, 0.75, 0.7, 1), (0.8, 0.75, 0.7, 0), look="Streak", cone=30,
               stretch=0.035, gravity_modifier=1.6, start_speed_random=0.6),
    ], 3)


def splinters():
    """Wood struck: splinters of its colour flung out and falling, and pale wood dust."""
    return effect("splinters", [
        system("splinters", 16, 6.5, 0.9, 0.06, (1.35, 1.25, 1.1, 1), (1.35, 1.25, 1.1, 0), look="Streak", cone=50,
               stretch=0.03, gravity_modifier=1.3, start_speed_random=0.6, start_size_random=0.4),
        system("wood_dust", 5, 1.2, 1.2, 0.35, (1.9, 1.7, 1.4, 0.55), (1.9, 1.7, 1.4, 0), look="Puff", cone=40,
               end_size=2.5, drag=2.5),
    ], 3)


def tracer():
    """One glowing streak; the gun sets its lifetime to reach the point struck, and plays it."""
    doc = system("tracer", 1, 340, 0.5, 0.035, (1.0, 0.82, 0.5, 0.95), (1.0, 0.7, 0.35, 0.6), look="Streak", cone=0,
                 duration=0.05, stretch=0.035, additive=True)
    doc["components"][0]["fields"]["play_on_awake"] = False
    return doc


def muzzle_components():
    """The flash at the muzzle: a short glowing burst and the light it throws on the gun and
    the ground about the player (the light shines while the burst lasts)."""
    flash = system("muzzle", 9, 1.4, 0.09, 0.09, (1.0, 0.8, 0.4, 1), (1.0, 0.45, 0.12, 0), cone=22, duration=0.08,
                   end_size=1.6, start_size_random=0.5, additive=True, local_space=True)["components"][0]
    flash["fields"]["play_on_awake"] = False
    return [flash, {"type": "Light", "fields": {"type": "Point", "color": [1.0, 0.72, 0.4, 1], "intensity": 3,
                                                "range": 7}}]


def blast_children(scale=1.0):
    """A blast: a white-hot flash with its light, rolling fire, sparks and debris flung out,
    and dark smoke that rises once the fire has burnt down and hangs over the place."""
    k = scale
    flash = system("flash", 7, 6 * k, 0.25, 2.4 * k, (1.0, 0.85, 0.55, 0.7), (1.0, 0.5, 0.15, 0), cone=80, rotation=UP,
                   end_size=2.2, additive=True)
    flash["components"].append({"type": "Light", "fields": {"type": "Point", "color": [1.0, 0.62, 0.3, 1],
                                                            "intensity": 6, "range": 26 * k}})
    return [
        flash,
        system("fire", 32, 4.2 * k, 1.2, 2.0 * k, (1.0, 0.62, 0.18, 0.95), (0.55, 0.12, 0.03, 0), look="Puff",
               cone=50, rotation=UP, end_size=2.2, drag=1.5, gravity_modifier=-0.08, additive=True,
               start_speed_random=0.6, start_lifetime_random=0.4, emit_radius=0.4 * k),
        system("sparks", 30, 14 * k, 0.9, 0.07, (1.0, 0.78, 0.35, 1), (1.0, 0.4, 0.1, 0), look="Streak", cone=75,
               rotation=UP, stretch=0.03, gravity_modifier=1.0, additive=True, start_speed_random=0.6),
        system("debris", 18, 9 * k, 1.4, 0.12, (0.16, 0.14, 0.12, 1), (0.16, 0.14, 0.12, 0), look="Streak", cone=60,
               rotation=UP, stretch=0.02, gravity_modifier=1.4, start_speed_random=0.6),
        # The smoke comes as the fire burns down, rather than hide it, and lingers.
        system("smoke", 22, 1.8 * k, 7.0, 2.4 * k, (0.2, 0.19, 0.18, 0.8), (0.32, 0.31, 0.3, 0), look="Puff",
               cone=40, rotation=UP, at=0.25, end_size=3.4, drag=0.6, gravity_modifier=-0.035,
               start_speed_random=0.6, start_lifetime_random=0.35, start_size_random=0.3, emit_radius=0.6 * k),
    ]


def explosion():
    """An air strike's blast on a creature, a wrecked vehicle, a rocket's hit."""
    return effect("explosion", blast_children(1.2), 9)


def templates():
    """Written as templates/effects/<name>.json."""
    return {"blood": blood("blood", 0), "blood_ground": blood("blood_ground", 2.0), "dust": dust(),
            "splinters": splinters(), "tracer": tracer(), "explosion": explosion()}
