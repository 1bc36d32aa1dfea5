"""The level scene's panel slides, fades, the extra-life countdown and the chapters' lighting
sets: the scene utilities as scene data, shared by the generators (tools/make_scene_data.py,
tools/make_models.py for the sky materials)."""


def curve(*keys):
    """A curve from (time, value[, in_tangent, out_tangent]) keys."""
    out = []
    for k in keys:
        t, v, tin, tout = (list(k) + [0, 0])[:4]
        out.append({"time": t, "value": v, "in_tangent": tin, "out_tangent": tout})
    return {"keys": out}


# A slide that starts quickly and settles gently; a fade that eases in.
EASE_OUT = curve((0, 0, 2, 2), (1, 1, 0, 0))
EASE_IN = curve((0, 0, 0, 0), (1, 1, 2, 2))


def slide_in(speed=3.0, rate_panel=None, distance=(-200, 0, 0)):
    """A pop-up panel that slides in from `distance` each time it is shown (curveMove); it waits
    while `rate_panel` is up."""
    fields = {"curve": EASE_OUT, "speed": speed, "quickSlideDistance": list(distance)}
    if rate_panel:
        fields["rate_us_panel_"] = rate_panel
    return {"type": "curveMove", "fields": fields}


def fade_in(final_alpha, speed=2.0, start_alpha=0.0, disable_when_done=False):
    """An image whose alpha eases from `start_alpha` to `final_alpha` each time it is shown."""
    return {"type": "curve_fadeout_image", "fields": {
        "curve": EASE_IN, "speed": speed, "initial_offset": start_alpha, "final_offset": final_alpha,
        "should_disable": disable_when_done}}


def countdown(rect, image, text, path, seconds=5, pos=(0, -140)):
    """A ring that empties over `seconds` with the whole seconds left in its middle."""
    ring = image((0.95, 0.8, 0.2, 0.95), filled=4, raycast=False)
    return {"name": "countdown", "components": [rect((0.5, 0.5), pos, (110, 110)), ring,
                                                {"type": "timer_counter", "fields": {"total_time": seconds,
                                                                                    "counter_text": f"{path}/countdown/count"}}],
            "children": [{"name": "count", "components": [rect(stretch=True), text("5", 44)]}]}


# Per chapter: three lighting sets (sun direction and colour, sky, ambient and fog colours in
# 8-bit channels). The first is the chapter's `numl` set, used in the first levels.
def _set(name, sun_rotation, sun_color, intensity, sky, ambient, fog):
    return {"name": name, "sun": (sun_rotation, sun_color, intensity), "sky": sky, "ambient": ambient, "fog": fog}


LIGHTING = {
    1: [  # the green valley
        _set("morning", (35, -40, 0), (1.0, 0.93, 0.8), 1.0,
             ((0.38, 0.58, 0.86), (0.82, 0.86, 0.88), (0.35, 0.33, 0.3)), (70, 76, 70), (196, 206, 212)),
        _set("noon", (65, 10, 0), (1.0, 0.98, 0.94), 1.15,
             ((0.3, 0.52, 0.9), (0.72, 0.82, 0.93), (0.34, 0.33, 0.3)), (80, 84, 80), (186, 204, 222)),
        _set("dusk", (12, 40, 0), (1.0, 0.64, 0.4), 1.15,
             ((0.22, 0.26, 0.48), (0.93, 0.58, 0.38), (0.24, 0.2, 0.2)), (86, 72, 78), (214, 150, 112)),
    ],
    2: [  # the dry plains
        _set("haze", (60, -20, 0), (1.0, 0.9, 0.72), 1.15,
             ((0.45, 0.6, 0.82), (0.93, 0.85, 0.7), (0.45, 0.38, 0.28)), (80, 74, 62), (226, 206, 168)),
        _set("glare", (75, 30, 0), (1.0, 0.96, 0.86), 1.3,
             ((0.32, 0.55, 0.9), (0.9, 0.9, 0.84), (0.5, 0.42, 0.3)), (100, 92, 78), (234, 222, 192)),
        _set("sunset", (8, -70, 0), (1.0, 0.5, 0.26), 0.9,
             ((0.28, 0.22, 0.42), (0.98, 0.5, 0.28), (0.3, 0.2, 0.16)), (70, 50, 46), (222, 128, 84)),
    ],
    3: [  # the snowfields
        _set("overcast", (50, 0, 0), (0.86, 0.9, 0.96), 0.9,
             ((0.62, 0.68, 0.76), (0.86, 0.88, 0.9), (0.72, 0.74, 0.78)), (104, 110, 120), (214, 220, 230)),
        _set("clear", (30, 40, 0), (1.0, 0.97, 0.92), 1.2,
             ((0.26, 0.48, 0.86), (0.78, 0.86, 0.95), (0.7, 0.72, 0.76)), (96, 104, 118), (200, 216, 236)),
        _set("blizzard", (60, -30, 0), (0.7, 0.74, 0.8), 0.6,
             ((0.7, 0.72, 0.76), (0.8, 0.82, 0.84), (0.76, 0.78, 0.8)), (120, 124, 130), (226, 228, 232)),
    ],
    4: [  # the dark marsh
        _set("mist", (25, 20, 0), (0.8, 0.84, 0.78), 0.9,
             ((0.42, 0.46, 0.46), (0.66, 0.68, 0.62), (0.26, 0.24, 0.2)), (60, 64, 56), (150, 156, 140)),
        _set("storm", (25, -30, 0), (0.72, 0.76, 0.82), 1.25,
             ((0.2, 0.22, 0.28), (0.46, 0.48, 0.5), (0.2, 0.2, 0.2)), (62, 64, 72), (96, 100, 108)),
        _set("night", (35, -25, 0), (0.82, 0.86, 1.0), 1.3,
             ((0.04, 0.05, 0.12), (0.14, 0.17, 0.28), (0.08, 0.08, 0.1)), (84, 90, 120), (40, 46, 70)),
    ],
}


# Per lighting set, the rest of its look: the light the ground throws back up (8-bit
# channels), how much of the sky is cloud (0..1) and the clouds' colour, the sun's disc in
# degrees across (0: hidden behind cloud), how dark the shadows fall (0..1) and how thick the
# air is (fog density).
def _air(ground, cover, clouds, sun, shadow, fog):
    return {"ground": ground, "cover": cover, "clouds": clouds, "sun_size": sun, "shadow": shadow, "fog": fog}


AIR = {
    (1, "morning"): _air((62, 58, 42), 0.3, (1.0, 0.97, 0.94), 1.8, 0.8, 0.0045),
    (1, "noon"): _air((66, 70, 44), 0.2, (1.0, 1.0, 1.0), 1.5, 0.85, 0.0035),
    (1, "dusk"): _air((58, 40, 36), 0.45, (0.98, 0.7, 0.55), 2.6, 0.75, 0.005),
    (2, "haze"): _air((96, 80, 56), 0.15, (0.98, 0.94, 0.86), 2.0, 0.7, 0.0035),
    (2, "glare"): _air((110, 94, 66), 0.05, (1.0, 1.0, 0.96), 1.6, 0.9, 0.0025),
    (2, "sunset"): _air((80, 50, 38), 0.4, (1.0, 0.62, 0.42), 3.0, 0.75, 0.004),
    (3, "overcast"): _air((120, 124, 132), 0.85, (0.9, 0.92, 0.95), 0.0, 0.45, 0.008),
    (3, "clear"): _air((112, 118, 130), 0.1, (1.0, 1.0, 1.0), 1.5, 0.8, 0.006),
    (3, "blizzard"): _air((128, 130, 136), 0.95, (0.86, 0.88, 0.9), 0.0, 0.35, 0.008),
    (4, "mist"): _air((46, 48, 40), 0.6, (0.78, 0.8, 0.76), 1.4, 0.6, 0.010),
    (4, "storm"): _air((46, 48, 54), 0.9, (0.46, 0.48, 0.52), 0.0, 0.5, 0.007),
    (4, "night"): _air((62, 66, 86), 0.3, (0.3, 0.34, 0.46), 1.2, 0.6, 0.006),
}


def _bytes(c):
    return [round(v / 255, 4) for v in c] + [1]


def sky_materials():
    """One sky material per lighting set, read by TimeOfDay: the sky's gradient, sun disc and
    clouds, the ground's ambient light, the shadows' depth and the fog's density."""
    out = {}
    for chapter, sets in LIGHTING.items():
        for s in sets:
            top, horizon, ground = s["sky"]
            air = AIR[(chapter, s["name"])]
            out[f"sky_{chapter}_{s['name']}"] = {
                "_SkyTop": [*top, 1], "_SkyHorizon": [*horizon, 1], "_SkyGround": [*ground, 1],
                "_AmbientGround": _bytes(air["ground"]), "_CloudColor": [*air["clouds"], 1],
                "_CloudCover": air["cover"], "_SunSize": air["sun_size"], "_ShadowStrength": air["shadow"],
                "_FogDensity": air["fog"]}
    return out


def lighting(chapter, env_path):
    """The chapter's fog, its suns (one shines at a time) and the TimeOfDay that picks among
    them."""
    suns, details = [], []
    for i, s in enumerate(LIGHTING[chapter]):
        rotation, color, intensity = s["sun"]
        suns.append({"name": f"sun_{s['name']}", "rotation": list(rotation),
                     "components": [{"type": "Light", "enabled": i == 0,
                                     "fields": {"type": 0, "color": [*color, 1], "intensity": intensity,
                                                "shadows": True}}]})
        details.append({"Skybox": f"sky_{chapter}_{s['name']}", "AmbientColor": [*s["ambient"], 255],
                        "FogColor": [*s["fog"], 255],
                        "DirectionalLight": f"{env_path}/lighting/sun_{s['name']}"})
    first = LIGHTING[chapter][0]
    top, horizon, ground = first["sky"]
    air = AIR[(chapter, first["name"])]
    look = {"type": "SceneRenderSettings", "fields": {
        "fog": True, "fog_mode": 2, "fog_density": air["fog"],
        "fog_color": [c / 255 for c in first["fog"]] + [1], "ambient_light": [c / 255 for c in first["ambient"]] + [1],
        "ambient_ground": _bytes(air["ground"]), "shadow_strength": air["shadow"],
        "sky_top": [*top, 1], "sky_horizon": [*horizon, 1], "sky_ground": [*ground, 1],
        "sun_size": air["sun_size"], "cloud_cover": air["cover"], "cloud_color": [*air["clouds"], 1]}}
    # The first three levels always show the chapter's first set; later ones draw one.
    components = [look, {"type": "TimeOfDay", "fields": {"numl": 0, "TimeDetails": details}}]
    return {"name": "lighting", "components": components, "children": suns}
