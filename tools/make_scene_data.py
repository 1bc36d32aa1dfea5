#!/usr/bin/env python3
"""Writes the level scene "1" (data/scenes/1.json) — the HUD, the level builder, the player
with its guns, the wave spawner, the capture effect and the four chapter environments — and
the creature and effect templates it names.

    python3 tools/make_scene_data.py

Everything is written from this one description so the many HUD elements, references and
bindings stay consistent; edit here, not in the JSON.
"""
import ads_data
import barrel_data
import chapter_scenery
import creature_variants
import desk_settings_panel
import effect_templates
import hud_popups
import last_shot_data
import scene_audio
import self_moving_data
import soldier_scene_data
import scene_utilities
from level_paths import GUI, GUNS, HUD, HUDP, PLAYER, VIEW
import ui
from ui import REF_H, REF_W, backing, button, call, icon, image, label, panel, rect, text, write
from weapon_table import WEAPONS

LEVELS = 84  # every chapter


# ---- the scene ------------------------------------------------------------------------------

def breath_button():
    # Above SCOPE, held while aiming; the bar along its foot is the breath left.
    b = button("breath_button", "BREATH", (1, 0), (-140, 400), (150, 70), [], font=20)
    b["children"].append({"name": "meter", "components": [rect((0.5, 0), (0, 6), (130, 6)),
                                                          image((0.55, 0.8, 1, 0.9), filled=0, raycast=False)]})
    return b


def charger_pointer(hud_children):
    """The arrow to a charging creature: over it on the screen, at the edge towards it when
    it is off the screen, and never over a control or a number's plate."""
    clear = [f"{HUDP}/{c['name']}" for c in hud_children
             if c["name"].endswith("_backing")
             or any(k["type"] in ("Button", "Slider") for k in c.get("components", []))]
    return {"name": "PointerForDragon", "active": False,
            "components": [rect((0.5, 0.5), (0, 0), (56, 56)), image((1, 0.3, 0.2, 1), "pointer", raycast=False),
                           {"type": "charger_pointer", "fields": {"keep_clear": clear}}]}


def playing_hud():
    hud = panel("ingame_penel", active=True, color=(0, 0, 0, 0), children=[
        {"name": "crosshair", "components": [rect((0.5, 0.5), (0, 0), (48, 48)),
                                             image((1, 1, 1, 0.9), "crosshair", raycast=False)]},
        # Each number sits on a dark plate with an icon or a short label saying what it counts.
        backing("health_backing", (0, 1), (205, -46), (250, 64)),
        icon("health_icon", "icon_heart", (0, 1), (105, -38), (30, 30), (1, 0.35, 0.3, 1)),
        label("health_value_count", "100", (0, 1), (180, -37), (110, 36), 28, align=3),
        backing("health_track", (0, 1), (205, -64), (210, 10), (1, 1, 1, 0.18)),
        {"name": "health_img", "components": [rect((0, 1), (205, -64), (210, 10)),
                                              image((0.85, 0.2, 0.2, 1), filled=0, raycast=False)]},
        backing("kills_backing", (1, 1), (-95, -42), (160, 56)),
        icon("kills_icon", "icon_target", (1, 1), (-150, -42), (34, 34)),
        label("enemies_killed_count", "0", (1, 1), (-75, -42), (100, 40), align=3),
        backing("goal_backing", (0.5, 1), (0, -50), (440, 84)),
        label("goal_caption", "GOAL", (0.5, 1), (-175, -28), (80, 26), 18, (0.95, 0.8, 0.2, 1), align=5),
        backing("goal_track", (0.5, 1), (40, -28), (330, 14), (1, 1, 1, 0.18)),
        {"name": "CompletionSTatus", "components": [rect((0.5, 1), (40, -28), (330, 14)),
                                                    image((0.95, 0.8, 0.2, 1), filled=0, raycast=False, fill=0.0)]},
        icon("clock_icon", "icon_clock", (0.5, 1), (-45, -68), (28, 28)),
        label("time_to_over_text", "", (0.5, 1), (25, -68), (100, 36), 30, align=3),
        backing("ammo_backing", (1, 0), (-340, 85), (240, 110)),
        icon("ammo_icon", "icon_ammo", (1, 0), (-435, 60), (30, 30)),
        label("ammo_text", "", (1, 0), (-355, 60), (120, 40), align=3),
        backing("air_strike_backing", (0, 0), (205, 200), (90, 50)),
        icon("air_strike_icon", "icon_plane", (0, 0), (180, 200), (30, 30)),
        label("air_strike_count", "0", (0, 0), (220, 200), (50, 40), align=3),
        backing("medic_backing", (0, 0), (205, 140), (90, 50)),
        icon("medic_icon", "icon_medkit", (0, 0), (180, 140), (30, 30), (1, 0.45, 0.4, 1)),
        label("medi_kit_count", "0", (0, 0), (220, 140), (50, 40), align=3),
        {"name": "cartridge_strip", "components": [rect((1, 0), (-340, 112), (228, 40)),
                                                   {"type": "clip_size_manager", "fields": {
                                                       "bullets": [f"{HUDP}/cartridge_strip/bullet_{i}" for i in range(11)]}}],
         "children": [{"name": f"bullet_{i}", "components": [rect((0, 0.5), (12 + 20.5 * i, 0), (13, 36)),
                                                             image((1, 1, 1, 1), "cartridge", raycast=False)]}
                      for i in range(11)]},
        button("fire_button", "FIRE", (1, 0), (-120, 130), (170, 170), [], color=(0.6, 0.12, 0.1, 0.8),
               extra=[{"type": "continous_clicked", "fields": {"input_controller_script": "/Player"}}]),
        # The right column: FIRE, SCOPE above it (wide enough for its longest name, clear of
        # ROCKET to its left) and the zoom slider at the edge, none touching another.
        button("zoom_button", "SCOPE", (1, 0), (-140, 310), (150, 90),
               [call("/Player", "zoom_pressed", "FPSInputController")], font=22),
        breath_button(),
        {"name": "zoom_slider", "components": [rect((1, 0.5), (-35, 0), (30, 280)),
                                               image((1, 1, 1, 0.25)),
                                               {"type": "Slider", "fields": {"min_value": 0, "max_value": 1,
                                                                             "value": 0, "direction": 2}}]},
        button("pause_button", "II", (0, 1), (40, -40), (60, 60), [call(HUD, "paused_btn_pressed", GUI)]),
        button("air_strike_button", "AIR", (0, 0), (90, 200), (110, 50), [call(HUD, "air_strike_pressed", GUI)]),
        button("medic_button", "MEDIC", (0, 0), (90, 140), (110, 50), [call(HUD, "medi_kit_pressed", GUI)]),
        {"name": "sniper_item_on", "components": [rect((1, 0), (-330, 150), (40, 40))]},
        {"name": "sniper_item_off", "active": False, "components": [rect((1, 0), (-330, 150), (40, 40))]},
        # High on the screen, between the clock and the charger hints, where no control lies
        # in any language.
        label("Tut00", "Drag to look around, press SCOPE to aim, hold FIRE to shoot", (0.5, 0.5), (0, 230),
              (1040, 50), 24, (1, 0.95, 0.6, 1), active=False),
        # Creatures of different hit types can show their hints at once: each has its own line.
        label("FirstLevelTut", "Shoot the glowing spot!", (0.5, 0.5), (0, 170), (600, 50), 30, (1, 0.95, 0.6, 1), active=False),
        label("TwoPartsTut", "Two hits needed!", (0.5, 0.5), (0, 120), (600, 50), 30, (1, 0.95, 0.6, 1), active=False),
        label("ThreeShotTut", "Three hits needed!", (0.5, 0.5), (0, 70), (600, 50), 30, (1, 0.95, 0.6, 1), active=False),
        *soldier_scene_data.hud_widgets(HUDP, button, label, call),
    ])
    hud["children"].append(charger_pointer(hud["children"]))
    return hud


def scope():
    # Round at any screen shape: the sprite keeps its aspect and its dark border fills the rest.
    sprite = image((0, 0, 0, 1), "scope", raycast=False)
    sprite["fields"].update({"preserve_aspect": True, "extend_edges": True})
    return {"name": "scope", "components": [rect(stretch=True), sprite]}


def zoom_panel():
    # The scope's mask is the first thing the HUD draws: the controls, the counts and the hints
    # of the playing HUD, and every panel after it, lie above the black, and no part of it
    # takes a touch, so FIRE, SCOPE, pause and the zoom slider work with the scope up.
    return {"name": "zoom_panel", "tag": "zoom_panel", "active": False, "components": [rect(stretch=True)],
            "children": [scope()]}


def result_row(name, sprite, caption, value_name, y, colour=(1, 1, 1, 1)):
    """A figure of the success panel: its icon, its name and the value InGameGUI writes."""
    # A row of a table: the icon, the name from its left and the value to its right edge.
    return [icon(f"{name}_icon", sprite, (0.5, 0.5), (-200, y), (34, 34), colour),
            label(f"{name}_caption", caption, (0.5, 0.5), (-70, y), (210, 42), 30, (0.85, 0.85, 0.8, 1), align=3),
            label(value_name, "0", (0.5, 0.5), (110, y), (150, 42), 36, colour, align=5)]


def result_panels():
    return [
        panel("pause_panel", components=[scene_utilities.slide_in()], children=[
            label("title", "PAUSED", (0.5, 0.5), (0, 160), (400, 80), 54),
            button("resume_button", "RESUME", (0.5, 0.5), (0, 40), (300, 80), [call(HUD, "resume_pressed", GUI)]),
            button("restart_button", "RESTART", (0.5, 0.5), (0, -60), (300, 80), [call(HUD, "restart_btn_pressed", GUI)]),
            button("home_button", "MENU", (0.5, 0.5), (0, -160), (300, 80), [call(HUD, "home_btn_pressed", GUI)]),
        ]),
        panel("level_success_panel", components=[scene_utilities.slide_in(rate_panel=f"{HUD}/rate_us_check_panel")],
              children=[
            label("title", "LEVEL COMPLETE", (0.5, 0.5), (0, 225), (700, 80), 54, (1, 0.9, 0.4, 1)),
            # The stars earned, lit by InGameGUI; then the figures, each with its icon and name.
            *[icon(f"star_{i + 1}", "star", (0.5, 0.5), (x, y), (d, d), (0.18, 0.18, 0.18, 0.85))
              for i, (x, y, d) in enumerate([(-100, 140, 84), (0, 152, 100), (100, 140, 84)])],
            *result_row("kills", "icon_target", "Kills", "game_end_enimies_killed_count", 65),
            *result_row("accuracy", "icon_ammo", "Accuracy", "game_end_accuracy", 20),
            *result_row("coins", "icon_coin", "Coins", "game_end_total_coins", -25, (1, 0.85, 0.2, 1)),
            button("next_button", "NEXT", (0.5, 0.5), (0, -105), (300, 80), [call(HUD, "next_button_pressed", GUI)]),
            button("restart_button", "RESTART", (0.5, 0.5), (-330, -105), (260, 80), [call(HUD, "restart_btn_pressed", GUI)]),
            button("home_button", "MENU", (0.5, 0.5), (330, -105), (260, 80), [call(HUD, "home_btn_pressed", GUI)]),
        ]),
        panel("level_fail_panel", components=[scene_utilities.slide_in()], children=[
            label("title", "LEVEL FAILED", (0.5, 0.5), (0, 200), (700, 80), 54, (1, 0.4, 0.3, 1)),
            # Why: InGameGUI writes the cause in the player's language.
            label("reason", "The hunt failed.", (0.5, 0.5), (0, 125), (1000, 56), 34),
            button("restart_button", "RETRY", (0.5, 0.5), (0, 20), (300, 80), [call(HUD, "restart_btn_pressed", GUI)]),
            button("buy_button", "SHOP", (0.5, 0.5), (0, -80), (300, 80), [call(HUD, "buy_button_pressed", GUI)]),
            button("home_button", "MENU", (0.5, 0.5), (0, -180), (300, 80), [call(HUD, "home_btn_pressed", GUI)]),
        ]),
        panel("get_A_Life", components=[scene_utilities.slide_in()], children=[
            label("title", "OUT OF AMMO", (0.5, 0.5), (0, 200), (600, 80), 48),
            scene_utilities.countdown(rect, image, text, f"{HUD}/get_A_Life"),
            {"name": "life_Content", "components": [rect((0.5, 0.5), (0, 110), (400, 24)),
                                                    image((0.9, 0.8, 0.2, 1), filled=0, raycast=False)]},
            {"name": "video_LifeContent", "components": [rect((0.5, 0.5), (-170, -20), (300, 90))], "children": [
                button("video_button", "WATCH VIDEO", (0.5, 0.5), (0, 0), (300, 80), [call(HUD, "Give_The_Life", GUI, True)])]},
            {"name": "buy_LifeContent", "components": [rect((0.5, 0.5), (170, -20), (300, 90))], "children": [
                button("buy_button", "500 COINS", (0.5, 0.5), (0, 0), (300, 80), [call(HUD, "Give_The_Life", GUI, False)])]},
        ]),
    ] + hud_popups.hud_popups()


def start_panel():
    return panel("start_panel", active=True, color=(0, 0, 0, 0.45), children=[
        label("level_show_text", "1", (0.5, 0.5), (0, 200), (500, 90), 64),
        # What the level asks for, one line each (game_starter writes it in the player's language).
        label("goal_text", "", (0.5, 0.5), (0, 60), (1000, 170), 30, (1, 0.9, 0.6, 1)),
        button("start_button", "START", (0.5, 0.5), (0, -110), (320, 100),
               [call("/game_starter", "start_the_game", "game_starter")], color=(0.2, 0.45, 0.2, 0.9)),
    ])


def fps_meter():
    # Measures every level (the level end stores the average); shows itself in development builds.
    meter = label("fps", "", (0, 1), (120, -100), (200, 30), 20, (1, 1, 0, 1))
    meter["components"].append({"type": "HUDFPS"})
    return meter


def hud(game_components):
    return {"name": "HUD", "tag": "ingamegui",
            "components": [{"type": "Canvas", "fields": {"scale_mode": 1, "reference_resolution": [REF_W, REF_H],
                                                         "match_width_or_height": 0.5}},
                           rect(stretch=True), *game_components],
            # The hurt flash and the claw marks lie over play but under the result panels: a
            # death leaves the flash up, and the fail panel must be read over it.
            "children": [zoom_panel(), desk_settings_panel.add_key_hints(ui, playing_hud()),
                         {"name": "damage_flash", "components": [rect(stretch=True),
                                                                 image((0.8, 0, 0, 0.55), raycast=False)]},
                         hud_popups.hud_scratches("scraths"),
                         *result_panels(), start_panel(),
                         {"name": "fade", "active": False, "components": [
                             rect(stretch=True), image((0.12, 0, 0, 0), raycast=False),
                             scene_utilities.fade_in(0.55, speed=2, disable_when_done=True)]},
                         fps_meter(), scene_audio.caption_label(rect, text)]}


def environment(chapter):
    return {"name": f"environment_{chapter}", "active": False, "children": [
        {"name": "ground", "tag": "ground", "position": [0, -0.5, 40], "scale": [240, 1, 240],
         "components": [{"type": "BoxCollider", "fields": {"size": [1, 1, 1]}},
                        {"type": "MeshRenderer", "fields": {"shape": 0, "material": f"ground_{chapter}"}}]},
        {"name": "navmesh", "components": [{"type": "NavMeshSurface", "fields": {"agent_radius": 0.6, "cell_size": 0.5,
                                                                          "baked_folder": "navmesh"}}]},
        scene_utilities.lighting(chapter, f"/environments/environment_{chapter}"),
        *chapter_scenery.environment_children(chapter, last_shot_data.COVER_LAYER),
    ]}


def scene(game):
    return {"objects": [
        hud(game["hud"]),
        {"name": "game_starter", "tag": "starter", "components": game["starter"]},
        {"name": "ingame_music", "components": scene_audio.music("music_level_1")},
        scene_audio.announcer(),
        {"name": "environments", "children": [{"name": "unused"}] + [environment(c) for c in range(1, 5)]},
        {"name": "layout_places", "children": [{"name": f"place_{n}"} for n in range(LEVELS + 1)]},
        game["player"],
        {"name": "enemy_spawner", "tag": "enemy_spawner", "components": game["spawner"]},
        {"name": "enemy_effect_controller", "tag": "enemy_effect_controller", "components": game["effect"]},
        {"name": "tut_manager", "tag": "tut_manager", "components": [{"type": "tut_manager"}]},
        hud_popups.consumables_keeper(),
        *last_shot_data.scene_objects(),
    ]}


# ---- the player and its guns -----------------------------------------------------------------

def gun_list():
    # Weapon numbers (the saved selection, 1 on a first run) index this list directly, so
    # number 1 is the first weapon; slot 0 is no weapon of the shop and falls back to it.
    guns = [f"{GUNS}/{w[0]}" for w in WEAPONS]
    return [guns[0], *guns]


# Where each gun's barrel ends (tools/make_models.py builds the guns), for its flash.
MUZZLES = {"sniper_rifle": [0, 0.03, 0.97], "assault_rifle": [0, 0.02, 0.88], "shotgun": [0, 0.04, 0.81],
           "revolver": [0, 0.035, 0.36], "heavy_rifle": [0, 0.03, 1.25]}


def gun(index, row):
    name, sniper, semi, rate, cooldown, bolt, clip, ammo_in, pack, kick, sound, zooms = row
    path = f"{GUNS}/{name}"
    return {"name": name, "tag": "gun", "layer": 8, "active": index == 0, "position": [0.2, -0.46, 0.46], "rotation": [0, -14, 0], "children": [
        {"template": f"models/{name}", "name": "model"},
        {"name": "muzzle", "layer": 8, "position": MUZZLES[name], "components": effect_templates.muzzle_components()},
        {"name": "shell_spawn", "layer": 8, "position": [0.05, 0.03, 0.1]},
    ], "components": [
        {"type": "AudioSource", "fields": {"clip": sound, "play_on_awake": False}},
        {"type": "LegacyAnimation", "fields": {"clip": "Idle", "play_automatically": True, "clips": [
            {"name": "Idle", "length": 1.0, "loop": True},
            {"name": "Shoot", "length": 0.3, "loop": False},
            {"name": "Reload", "length": 1.6, "loop": False},
            {"name": "Bolt", "length": 0.7, "loop": False}]}},
        {"type": "Gun", "fields": {
            "sniper": sniper, "SemiAuto": semi, "FireRate": rate, "CooldownTime": cooldown, "BoltTime": bolt,
            "KickPower": kick, "Clip": clip, "ClipSize": clip, "AmmoIn": ammo_in, "AmmoPack": pack,
            "ZoomFOVLists": zooms, "SoundGunFire": sound,
            "SoundBoltStart": "bolt_start", "SoundBoltEnd": "bolt_end",
            "SoundReloadStart": "reload_start", "SoundReloadEnd": "reload_end",
            "muzzel": f"{path}/muzzle", "ShellSpawn": f"{path}/shell_spawn", "Shell": "templates/effects/shell",
            "Tracer": "templates/effects/tracer", "HitDust": "templates/effects/dust",
            "HitSplinters": "templates/effects/splinters",
            "crosshair": f"{HUDP}/crosshair", "zoom_panel": "/HUD/zoom_panel", "zoom_slider": f"{HUDP}/zoom_slider",
            "clip_size_panel": f"{HUDP}/cartridge_strip", "StarterScript": "/game_starter",
            **last_shot_data.gun_fields(path, sniper)}},
    ]}


def player():
    return {"name": "Player", "tag": "Player", "layer": 8, "position": [0, 1.6, 0], "components": [
        {"type": "CharacterMotor"},
        {"type": "MouseLook", "fields": {"slider_obj": f"{HUDP}/zoom_slider"}},
        {"type": "GunHanddle", "fields": {"FPScamera": VIEW, "Guns": gun_list(),
                                          "breath_button": f"{HUDP}/breath_button",
                                          "breath_meter": f"{HUDP}/breath_button/meter",
                                          "breath_out_sound": "heartbeat"}},
        {"type": "FPSInputController"},
        {"type": "player_damage_controller", "fields": {
            "InGameGuiScript": "/HUD", "ingame_panel": HUDP, "damage_shower_texture": "/HUD/damage_flash",
            "MyScratchedScreen": "/HUD/scrath_panel", "ragdol_player": "templates/effects/player_body",
            "scraths": "/HUD/scraths", "MyDieCamera": VIEW + "/die_camera"}},
        soldier_scene_data.launcher(HUDP),
    ], "children": [
        {"name": "aim", "layer": 8, "components": [
            {"type": "FPSController", "fields": {"FPSCamera": VIEW, "GunView": PLAYER + "/aim/weapon_view"}}],
         "children": [
            # The player's own layer (the gun, its flash and its cases) is drawn by the weapon
            # view alone, over the world, and goes with it while the scope is up.
            {"name": "main_camera", "tag": "MainCamera", "layer": 8, "components": [
                {"type": "Camera", "fields": {"field_of_view": 45, "near_clip_plane": 0.1, "far_clip_plane": 600,
                                              "culling_mask": -257}},
                {"type": "AudioListener"}, {"type": "AudioSource", "fields": {"play_on_awake": False}},
                {"type": "CameraShake", "enabled": False, "fields": {"duration": 0.5, "magnitude": 0.08}},
                {"type": "play_fx", "fields": {"click_sound": "ui_click", "locked_sound": "ui_locked",
                                               "back_sound": "ui_back", "play_sound": "ui_play",
                                               "buy_Sound": "ui_buy"}}],
             "children": [hud_popups.die_camera()]},
            # Where the view camera rests (its bob holds it 0.3 above the aim while the player
            # stands), so the gun is seen as from the view.
            {"name": "weapon_view", "layer": 8, "position": [0, 0.3, 0], "components": [
                {"type": "Camera", "fields": {"field_of_view": 45, "near_clip_plane": 0.05, "far_clip_plane": 5,
                                              "depth": 1, "clear": 2, "culling_mask": 256}}],
             "children": [gun(i, w) for i, w in enumerate(WEAPONS)]},
        ]},
    ]}


def slow_motion_hidden():
    # Put away while a creature's attack plays in slow motion: the pause and the consumables,
    # which would end the slow motion or end the attack for free. FIRE and SCOPE stay: the
    # slow motion is the player's last chance to shoot the attacker.
    return [f"{HUDP}/pause_button", f"{HUDP}/air_strike_button", f"{HUDP}/medic_button"]


def game_components():
    """The game's own components on the HUD, builder, spawner and capture effect."""
    hud_object = [
        {"type": "InGameGUI", "fields": {
            "ingame_penel": HUDP, "pause_panel": "/HUD/pause_panel", "level_success_panel": "/HUD/level_success_panel",
            "level_fail_panel": "/HUD/level_fail_panel", "store_panel": "/HUD/store_panel", "Nec_Panel": "/HUD/Nec_Panel",
            "loading_obj": "/HUD/loading_obj", "scrath_panel": "/HUD/scrath_panel", "rate_us_panel": "/HUD/rate_us_panel",
            "rate_us_check_panel": "/HUD/rate_us_check_panel", "share_us_panel": "/HUD/share_us_panel",
            "share_added_coins": "/HUD/share_added_coins", "doubled_panel": "/HUD/doubled_panel",
            "get_A_Life": "/HUD/get_A_Life", "video_LifeContent": "/HUD/get_A_Life/video_LifeContent",
            "buy_LifeContent": "/HUD/get_A_Life/buy_LifeContent", "life_Content": "/HUD/get_A_Life/life_Content",
            "Tut00": f"{HUDP}/Tut00", "FirstLevelTut": f"{HUDP}/FirstLevelTut", "TwoPartsTut": f"{HUDP}/TwoPartsTut",
            "ThreeShotTut": f"{HUDP}/ThreeShotTut", "PointerForDragon": f"{HUDP}/PointerForDragon",
            "CanvasRect": "/HUD", "ThingsToOffOnSlowMo": slow_motion_hidden(),
            "SnowExploision": "templates/effects/dust",
            "health_img": f"{HUDP}/health_img", "health_value_count": f"{HUDP}/health_value_count",
            "enemies_killed_count": f"{HUDP}/enemies_killed_count", "air_strike_count": f"{HUDP}/air_strike_count",
            "medi_kit_count": f"{HUDP}/medi_kit_count", "ammo_text": f"{HUDP}/ammo_text",
            "game_end_total_coins": "/HUD/level_success_panel/game_end_total_coins",
            "game_end_enimies_killed_count": "/HUD/level_success_panel/game_end_enimies_killed_count",
            "double_coins_text": "/HUD/doubled_panel/double_coins_text",
            "CompletionSTatus": f"{HUDP}/CompletionSTatus",
            "game_end_accuracy": "/HUD/level_success_panel/game_end_accuracy",
            "result_stars": [f"/HUD/level_success_panel/star_{i}" for i in (1, 2, 3)],
            "fail_reason_text": "/HUD/level_fail_panel/reason",
            "sniper_item_on": [f"{HUDP}/sniper_item_on"], "sniper_item_off": [f"{HUDP}/sniper_item_off"],
            "StarterScript": "/game_starter"}},
        {"type": "GameManager", "fields": {"StarerScript": "/game_starter",
                                           "time_to_over_text": f"{HUDP}/time_to_over_text"}},
        {"type": "TimeScaleController"},
        hud_popups.legacy_store(),
    ]
    starter = [{"type": "game_starter", "fields": {
        "GuiScript": "/HUD", "ingame_music": "/ingame_music",
        "env_to_open": ["/environments/unused"] + [f"/environments/environment_{c}" for c in range(1, 5)],
        "prefabs_enemy_objs": ["templates/creatures/lion", "templates/creatures/flyingSkarn",
                               *creature_variants.TEMPLATES],
        "env_array": [None] + [f"templates/levels/level_{n}" for n in range(1, LEVELS + 1)],
        "env_array_pos": [f"/layout_places/place_{n}" for n in range(LEVELS + 1)],
        "level_show_text": "/HUD/start_panel/level_show_text", "goal_text": "/HUD/start_panel/goal_text",
        "start_panel": "/HUD/start_panel",
        "start_objs": [f"{HUDP}/fire_button", f"{HUDP}/zoom_button", f"{HUDP}/breath_button"],
        "Second_per_bird": 20,
    }}]
    spawner = [soldier_scene_data.spawner(LEVELS)]
    effect = [{"type": "enemy_effect_controller", "fields": {"fade_in_object": "/HUD/fade"}}]
    return {"hud": hud_object, "starter": starter, "player": player(), "spawner": spawner, "effect": effect}


# ---- creatures and effects ---------------------------------------------------------------------

def glow(i, pos):
    # A lit marker is the spot a chasing creature can be shot at: its own small collider,
    # tagged like the creature, since the body's box is switched off for the chase.
    return {"name": f"glow_{i}", "tag": "enemy_soldier", "active": False, "position": pos, "scale": [0.3, 0.3, 0.3],
            "components": [{"type": "SphereCollider", "fields": {"radius": 0.6}},
                           {"type": "MeshRenderer", "fields": {"shape": 1, "material": "glow_marker"}}]}


def creature(name, model, flying, birdtype, box_centre, box_size, glows):
    """A creature root: the game's components, its collider, its model and its glow markers."""
    root = f"/{name}"
    visual_parent = f"{root}/FlyChilObj" if flying else root
    markers = [glow(i, p) for i, p in enumerate(glows)]
    movement = {"MyMinSpeed": 2.0, "MyMaxSpeed": 3.5, "SumSpeed": 4,
                "MyGlows": [f"{visual_parent}/glow_{i}" for i in range(len(glows))],
                "anim": root, "flyingSkarn": flying}
    if flying:
        movement["FlyChilObj"] = f"{root}/FlyChilObj"
        # The falling body lands on the ground; the fire ray ignores layer 8, so it never
        # takes a shot meant for the creature.
        children = [{"name": "FlyChilObj", "position": [0, 3.0, 0], "layer": 8,
                     "components": [{"type": "SphereCollider", "fields": {"radius": 0.4}}],
                     "children": [{"template": f"models/{model}", "name": "model"}, *markers]}]
    else:
        children = [{"template": f"models/{model}", "name": "model"}, *markers]
    return {"name": name, "tag": "enemy_soldier", "components": [
        {"type": "BoxCollider", "fields": {"size": box_size, "center": box_centre}},
        {"type": "NavAgent", "fields": {"speed": 3.0, "angular_speed": 240, "acceleration": 12,
                                        "stopping_distance": 0.3}},
        {"type": "AudioSource", "fields": {"clip": "wing_flap" if flying else "growl_idle", "play_on_awake": False}},
        {"type": "Animator", "fields": {"controller": "anim/creature.json"}},
        {"type": "bird_movement_1", "fields": movement},
        {"type": "enemy_damage", "fields": {"birdtype": birdtype, "anim_player": root,
                                            "blood_prefab": f"templates/effects/{'blood' if flying else 'blood_ground'}",
                                            "dead_rag_doll": f"templates/effects/dead_{name}",
                                            "explosion_prefeb": "templates/effects/explosion",
                                            "MydamgeSound": ["creature_hurt_1", "creature_hurt_2", "creature_hurt_3"]}},
        {"type": "enemy_properties"},
        {"type": "EnemyAnimationController", "fields": {"anim": root}},
        {"type": "RagdollController"},
        {"type": "EnemyController", "fields": {"BloodParticle": "templates/effects/blood"}},
    ], "children": children}


def effects():
    return {
        **effect_templates.templates(),
        "shell": {"name": "shell", "scale": [0.02, 0.02, 0.06], "layer": 8, "components": [
            {"type": "CapsuleCollider", "fields": {"radius": 0.5, "height": 2, "direction": 2}},
            {"type": "Rigidbody", "fields": {"mass": 0.02}},
            {"type": "AudioSource", "fields": {"play_on_awake": False}},
            {"type": "ShellDrop", "fields": {"Sounds": ["shell_drop_1", "shell_drop_2", "shell_drop_3"]}},
            {"type": "MeshRenderer", "fields": {"shape": 3, "material": "brass"}}]},
        "dead_lion": {"name": "dead_lion", "rotation": [0, 0, 90], "position": [0, 0.4, 0],
                      "children": [{"template": "models/walker", "name": "model"}]},
        "dead_flyingSkarn": {"name": "dead_flyingSkarn", "children": [{"template": "models/flyer", "name": "model"}]},
        "player_body": {"name": "player_body", "components": [
            {"type": "MeshRenderer", "fields": {"shape": 2, "material": "player_cloth"}}]},
    }


def main():
    level = scene(game_components())
    ads_data.add_to_level(level)
    written = [write("scenes/1.json", level)]
    # Glow markers sit on the body: on the walking creature's back, flanks and shoulders; on
    # the flyer's back, wings and neck.
    walker = creature("lion", "walker", False, 0, [0, 1.0, 0.1], [0.8, 0.8, 2.4],
                      [[0, 1.36, 0.3], [-0.36, 1.05, -0.2], [0.36, 1.05, 0.4], [0, 1.34, -0.55]])
    flyer = creature("flyingSkarn", "flyer", True, 1, [0, 3.0, 0], [2.4, 0.5, 1.1],
                     [[0, 0.2, 0.0], [-0.6, 0.08, 0.05], [0.6, 0.08, 0.05], [0, 0.15, 0.4]])
    for doc, swift in zip((walker, flyer), creature_variants.TEMPLATES):
        written.append(write(f"templates/creatures/{doc['name']}.json", doc))
        written.append(write(f"{swift}.json", creature_variants.swift(doc)))
    written.append(write("templates/effects/jet.json", hud_popups.jet()))
    for name, doc in effects().items():
        written.append(write(f"templates/effects/{name}.json", doc))
    for name, doc in last_shot_data.templates().items():
        written.append(write(f"templates/{name}.json", doc))
    for rel, doc in {**soldier_scene_data.templates(), **self_moving_data.templates(), **barrel_data.templates()}.items():
        written.append(write(rel, doc))
    print("wrote", ", ".join(written))


if __name__ == "__main__":
    main()
