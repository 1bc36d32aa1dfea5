#!/usr/bin/env python3
"""Writes the start-up scene (data/scenes/preloading.json: the consent dialog and the
loading bar) and the menu scene (data/scenes/main_menu.json: the main menu, the weapon
screen, the chapter screen, the level grid, settings, languages and the loading panel).

    python3 tools/make_menu_scene.py

The object paths of the buttons are what scripts and the pilot tap; docs/ui.md lists them.
Edit here, not in the JSON.
"""
import json
import sys

import ads_data
import desk_settings_panel
import scene_audio
import self_moving_data
import ui
from shop_panels import coin_offer_panel, loading_panel, reward_panel, store_panel
from ui import REF_H, REF_W, ROOT, button, call, image, label, panel, rect, text, write
from weapon_table import CARDS, WEAPONS

LEVELS_PER_CHAPTER = 21
CHAPTERS = ["The Green Valley", "The Dry Hills", "The Snow Pass", "The Dark Woods"]
LANGUAGES_PER_PAGE = 3


def languages():
    """(number, own name) of each language with a string table, in the tables' order: the
    number is what the language buttons pass on ("language_selected")."""
    locales = ROOT / "data" / "locales"
    codes = json.loads((locales / "languages.json").read_text(encoding="utf-8"))["languages"]
    return [(i + 1, json.loads((locales / f"{code}.json").read_text(encoding="utf-8"))["name"])
            for i, code in enumerate(codes)]

MENU = "/main_menu"
C = "/Canvas"
GREEN = (0.2, 0.45, 0.2, 0.92)
DARK = (0.12, 0.15, 0.13, 0.9)
GOLD = (1, 0.85, 0.3, 1)
GOLD_BUTTON = (0.55, 0.42, 0.1, 0.95)


def menu_call(operation, arg=None):
    return call(MENU, operation, "main_menu_1", arg)


def object_call(target, operation, component, argument):
    """A binding whose argument is a scene object (the button itself, a price label)."""
    return {"target": target, "operation": operation, "component": component,
            "argument": "Object", "object_argument": argument}


def canvas(children):
    return {"name": "Canvas",
            "components": [{"type": "Canvas", "fields": {"scale_mode": 1, "reference_resolution": [REF_W, REF_H],
                                                         "match_width_or_height": 0.5}},
                           rect(stretch=True)],
            "children": children}


def main_camera(background):
    return {"name": "main_camera", "tag": "MainCamera", "components": [
        {"type": "Camera", "fields": {"field_of_view": 45, "near_clip_plane": 0.05, "far_clip_plane": 50,
                                      "clear": 1, "background_color": list(background)}},
        {"type": "AudioListener"}, {"type": "AudioSource", "fields": {"play_on_awake": False}},
        {"type": "play_fx", "fields": {"click_sound": "ui_click", "locked_sound": "ui_locked",
                                       "back_sound": "ui_back", "play_sound": "ui_play", "buy_Sound": "ui_buy"}}]}


def bar(name, anchor, pos, size, fill_colour):
    """A progress bar: a dark track and a horizontally filled image named `fill` on it."""
    return {"name": name, "components": [rect(anchor, pos, size), image((0, 0, 0, 0.6), raycast=False)],
            "children": [{"name": "fill", "components": [rect(stretch=True),
                                                         image(fill_colour, filled=0, raycast=False, fill=0.0)]}]}


def title(value, y=260, size=60):
    return label("title", value, (0.5, 0.5), (0, y), (1000, 90), size, GOLD)


def back_button(operation, component_call=None):
    calls = [component_call] if component_call else [menu_call(operation)]
    return button("back_button", "BACK", (0, 1), (110, -60), (180, 70), calls)


# ---- the start-up scene -------------------------------------------------------------------------

def startup_scene():
    consent = panel("consent_dialog", children=[
        title("Fernhollow", 220, 72),
        label("question", "May we use data about your play to measure the game and show fitting ads?",
              (0.5, 0.5), (0, 60), (1000, 120), 32),
        button("agree_button", "AGREE", (0.5, 0.5), (-180, -120), (300, 90),
               [call("/preloadingscene", "yes_consent", "preloadingscene", True)], color=GREEN),
        button("refuse_button", "NO, THANKS", (0.5, 0.5), (180, -120), (300, 90),
               [call("/preloadingscene", "yes_consent", "preloadingscene", False)]),
    ], color=(0.05, 0.08, 0.06, 0.95))
    loading = panel("loading_panel", color=(0.05, 0.08, 0.06, 1), children=[
        title("Fernhollow", 120, 84),
        label("loading_label", "LOADING", (0.5, 0.5), (0, -90), (600, 60), 34),
        bar("bar", (0.5, 0.5), (0, -160), (700, 28), (0.95, 0.8, 0.2, 1)),
    ], components=[{"type": "fake_loading", "fields": {
        "timeToLoad": 5.0, "buttonToLoad": f"{C}/loading_panel/bar/fill",
        "preloadingscene_script": "/preloadingscene"}}])
    return {"objects": [
        main_camera((0.05, 0.08, 0.06, 1)),
        {"name": "preloadingscene", "components": [{"type": "preloadingscene", "fields": {
            "dialog": f"{C}/consent_dialog", "loading_panel": f"{C}/loading_panel",
            "can_show_direct_rate_us": False, "doNotIncreaseCoins": False}}]},
        canvas([consent, loading]),
    ]}


# ---- the menu scene -----------------------------------------------------------------------------

def value_display(parent, name, caption, kind, pos):
    """A number from the store (`show_values`) with its caption, in the top right corner."""
    value = {"name": "value", "components": [rect((1, 0.5), (-60, 0), (110, 40)), text("0", 26, GOLD, 5),
                                             {"type": "show_values",
                                              "fields": {"type": kind, "text": f"{parent}/{name}/value"}}]}
    return {"name": name, "components": [rect((1, 1), pos, (220, 44)), image((0, 0, 0, 0.45), raycast=False)],
            "children": [label("caption", caption, (0, 0.5), (50, 0), (100, 40), 22, align=3), value]}


DISPLAYS = {0: ("coins", "Coins"), 1: ("stars", "Stars"), 2: ("medic", "Medic"), 3: ("airstrike", "Strikes"),
            4: ("rockets", "Rockets")}


def displays(parent, kinds):
    return [value_display(parent, f"{DISPLAYS[k][0]}_display", DISPLAYS[k][1], k, (-130, -40 - 50 * i))
            for i, k in enumerate(kinds)]


def mute_toggle(name, key, caption, operation, pos):
    path = f"{C}/main_menu_panel/{name}"
    toggle = button(name, "", (0, 0), pos, (220, 64), [object_call(MENU, operation, "main_menu_1", path)],
                    extra=[{"type": "mute_toggle", "fields": {"key": key, "muted_look": f"{path}/muted",
                                                             "playing_look": f"{path}/playing"}}])
    toggle["children"] = [label("caption", caption, (0.5, 0.5), (-40, 0), (140, 60), 26),
                          label("playing", "ON", (0.5, 0.5), (70, 0), (80, 60), 26, GOLD),
                          label("muted", "OFF", (0.5, 0.5), (70, 0), (80, 60), 26, (0.7, 0.7, 0.7, 1))]
    return toggle


def continue_button(parent):
    """Straight into the newest level, whose number it shows (`main_menu_1.direct_play_label`)."""
    b = button("continue_button", "START", (0.5, 0.5), (0, -40), (360, 60), [menu_call("Direct_play", 0)])
    b["children"][0]["components"][0] = rect((0, 0.5), (120, 0), (200, 60))
    b["children"].append(label("level", "1", (1, 0.5), (-70, 0), (110, 60), 30, GOLD))
    return b


def main_menu_panel():
    p = f"{C}/main_menu_panel"
    return panel("main_menu_panel", color=(0, 0, 0, 0.25), children=[
        title("Fernhollow", 215, 96),
        label("subtitle", "A hunt in the valley", (0.5, 0.5), (0, 140), (800, 50), 30),
        button("shop_button", "SHOP", (0, 0), (140, 190), (220, 64), [menu_call("store_open")]),
        button("coins_button", "+", (1, 1), (-272, -40), (44, 44), [menu_call("nec_open")], color=GREEN),
        button("play_button", "PLAY", (0.5, 0.5), (0, 55), (360, 100), [menu_call("play_btn_presssed")], color=GREEN),
        continue_button(p),
        button("settings_button", "SETTINGS", (0.5, 0.5), (-200, -120), (300, 70), [menu_call("setting_btn_pressed")]),
        button("language_button", "LANGUAGE", (0.5, 0.5), (200, -120), (300, 70), [menu_call("language_change")]),
        button("exit_button", "EXIT", (0.5, 0.5), (0, -205), (240, 60), [menu_call("exit")]),
        button("rate_button", "RATE", (1, 0), (-130, 190), (220, 56), [menu_call("rate_us_btn_pressed")]),
        button("more_games_button", "MORE GAMES", (1, 0), (-130, 120), (220, 56), [menu_call("more_game_pressed")]),
        button("privacy_button", "PRIVACY", (1, 0), (-130, 50), (220, 56), [menu_call("privacy")]),
        mute_toggle("music_toggle", "Music", "MUSIC", "music_clicked", (140, 120)),
        mute_toggle("sound_toggle", "Audio", "SOUND", "sound_clicked", (140, 50)),
        *displays(p, [0, 1, 2, 3]),
    ])


def stats(row):
    """(caption, value) rows of a weapon card."""
    name, sniper, semi, rate, cooldown, bolt, clip, ammo_in, pack, kick, sound, zooms = row
    action = "bolt-action" if sniper else ("semi-automatic" if semi else "pump action")
    shots = 1 / (rate if semi else max(rate, cooldown))
    return [("Action", action), ("Rounds / spare", f"{clip} / {pack}"), ("Shots per second", f"{shots:.1f}"),
            ("Kick", str(kick)), ("Zoom steps", str(len(zooms)))]


def weapon_card(number, row):
    name = row[0]
    heading, price, blurb = CARDS[name]
    path = f"{C}/Weapon_Selection/weapon_{number}"
    rows = []
    for i, (caption, value) in enumerate(stats(row)):
        y = -40 - 36 * i
        rows += [label(f"stat_{i}", caption, (0.5, 0.5), (-380, y), (300, 34), 24, (0.85, 0.85, 0.8, 1), align=5),
                 label(f"value_{i}", value, (0.5, 0.5), (-60, y), (300, 34), 24, align=3)]
    locked = {"name": "locked", "components": [rect((0.5, 0.5), (300, -110), (360, 200))], "children": [
        label("lock_note", "LOCKED", (0.5, 0.5), (0, 70), (300, 40), 28, (1, 0.5, 0.4, 1)),
        label("price", str(price), (0.5, 0.5), (-60, 20), (160, 50), 40, GOLD, align=5),
        label("price_unit", "coins", (0.5, 0.5), (90, 20), (120, 50), 26, align=3),
        button("buy_button", "BUY", (0.5, 0.5), (0, -50), (240, 70),
               [object_call("/Canvas/Weapon_Selection", "buy_weapon", "weapon_selection", f"{path}/locked/price")],
               color=GREEN)]}
    unlocked = {"name": "unlocked", "components": [rect((0.5, 0.5), (300, -110), (360, 200))], "children": [
        label("owned", "OWNED", (0.5, 0.5), (0, 20), (300, 50), 34, (0.6, 1, 0.6, 1))]}
    # The model sits in front of the menu camera; the card's rectangles are all centred, so
    # its world position is its own.
    preview = {"template": f"models/{name}", "name": "preview", "position": [0.06, 0.08, 1.0],
               "rotation": [0, -90, -8], "scale": [0.38, 0.38, 0.38]}
    return {"name": f"weapon_{number}", "active": number == 1,
            "components": [rect(stretch=True),
                           {"type": "guns", "fields": {"this_weapon_no": number, "locked_obj": f"{path}/locked",
                                                       "unlocked_obj": f"{path}/unlocked"}}],
            "children": [label("name", heading, (0.5, 0.5), (0, 215), (900, 70), 48),
                         label("blurb", blurb, (0.5, 0.5), (0, 170), (1000, 40), 26, (0.85, 0.85, 0.8, 1)),
                         *rows, locked, unlocked, preview]}


def weapon_panel():
    ws = "/Canvas/Weapon_Selection"
    op = lambda o, arg=None: call(ws, o, "weapon_selection", arg)  # noqa: E731
    return panel("Weapon_Selection", color=(0, 0, 0, 0), children=[
        label("heading", "CHOOSE YOUR WEAPON", (0.5, 1), (0, -50), (800, 60), 40, GOLD),
        *[weapon_card(i + 1, row) for i, row in enumerate(WEAPONS)],
        button("prev_button", "<", (0, 0.5), (70, 0), (90, 140), [op("prev_weapon_btn_click")]),
        button("next_weapon_button", ">", (1, 0.5), (-70, 0), (90, 140), [op("next_weapon_btn_click")]),
        button("next_button", "NEXT", (1, 0), (-160, 70), (260, 90), [op("next_pressed")], color=GREEN),
        button("back_button", "BACK", (0, 1), (110, -60), (180, 70), [op("back_pressed")]),
        *displays(ws, [0]),
    ], components=[{"type": "weapon_selection", "fields": {
        "guns": [None] + [f"{ws}/weapon_{i + 1}" for i in range(len(WEAPONS))],
        "total_weapons": len(WEAPONS), "level_sel_panel": f"{C}/mission_selection_panel",
        "not_enough_coinobj": f"{C}/nec_panel",
        "main_menu_panel": f"{C}/main_menu_panel", "next_button": f"{ws}/next_button"}}])


def chapter_button(i, chapter):
    x = (i - 1.5) * 290
    look = f"{C}/mission_selection_panel/chapter_{i + 1}"
    unlocked = button("unlocked", chapter, (0.5, 0.5), (0, 0), (270, 260),
                      [menu_call("mission_btn_pressed", i + 1), menu_call("open_level_selection")], color=GREEN)
    locked = button("locked", "LOCKED", (0.5, 0.5), (0, 0), (270, 260), [menu_call("locked_btn")],
                    color=(0.25, 0.25, 0.25, 0.9))
    for face in (unlocked, locked):
        face["children"].append(label("number", str(i + 1), (0.5, 1), (0, -50), (100, 70), 60, GOLD))
    locked["active"] = False
    return {"name": f"chapter_{i + 1}", "components": [rect((0.5, 0.5), (x, -20), (270, 260))],
            "children": [unlocked, locked]}, f"{look}/unlocked", f"{look}/locked"


def mission_panel():
    made = [chapter_button(i, c) for i, c in enumerate(CHAPTERS)]
    return panel("mission_selection_panel", children=[
        title("CHOOSE A CHAPTER", 250, 52),
        *[m[0] for m in made],
        back_button("back_of_mission_pressed"),
    ], components=[{"type": "mission_sel_locking", "fields": {
        "mission_unlocked": [m[1] for m in made], "mission_locked": [m[2] for m in made]}}])


# The level grid is a strip two buttons high that runs off the right of the screen: levels go
# down each column, then on to the next. It slides so that the newest level comes to the
# first column's place (`com1`), and a finger drags it along.
GRID_ROWS, GRID_COLUMN, GRID_FIRST_X, GRID_ROW_Y = 2, 200, -520, (40, -130)


def level_place(i):
    return GRID_FIRST_X + ((i - 1) // GRID_ROWS) * GRID_COLUMN, GRID_ROW_Y[(i - 1) % GRID_ROWS]


def level_button(i):
    x, y = level_place(i)
    base = f"{C}/level_selection_panel/grid/level_{i}"

    def look(state, colour, calls):
        b = button(state, str(i), (0.5, 0.5), (0, 0), (170, 150), calls, color=colour,
                   extra=[{"type": "LevelUnlockedHandler", "fields": {"MyLevel": i, "MyText": f"{base}/{state}/label"}}])
        b["children"][0]["components"][1]["fields"]["font_size"] = 40
        return b

    unlocked = look("unlocked", GREEN, [object_call(MENU, "level_btn_pressed", "main_menu_1", f"{base}/unlocked")])
    # The stars the level has earned, under its number (LevelUnlockedHandler lights them).
    unlocked["children"][0]["components"][0] = rect((0.5, 0.5), (0, 18), (170, 100))
    unlocked["children"] += [ui.icon(f"star_{k}", "star", (0.5, 0.5), (-44 + 44 * (k - 1), -45), (40, 40),
                                     (0.08, 0.12, 0.09, 0.55)) for k in (1, 2, 3)]
    unlocked["components"][3]["fields"]["stars"] = [f"{base}/unlocked/star_{k}" for k in (1, 2, 3)]
    locked = look("locked", (0.25, 0.25, 0.25, 0.9), [menu_call("locked_btn")])
    locked["active"] = False
    return {"name": f"level_{i}", "components": [rect((0.5, 0.5), (x, y), (170, 150))], "children": [unlocked, locked]}


def level_panel():
    lp = f"{C}/level_selection_panel"
    base = f"{lp}/grid"
    grid = {"name": "grid", "components": [
        rect(stretch=True),
        {"type": "LevelSelectionScroll", "fields": {"Scroll_Type": "HORIZONTAL", "frames": 20,
                                                     "Com1": f"{lp}/com1", "panel": base}}],
            "children": [level_button(i) for i in range(1, LEVELS_PER_CHAPTER + 1)]}
    # The band the strip runs in: a finger dragging anywhere in it moves the strip.
    drag_area = {"name": "drag_area", "components": [
        {"type": "RectTransform", "fields": {"anchor_min": [0, 0.5], "anchor_max": [1, 0.5], "pivot": [0.5, 0.5],
                                             "anchored_position": [0, -45], "size_delta": [0, 380]}},
        {"type": "level_grid_drag", "fields": {"scroll": base}}]}
    com1 = {"name": "com1", "components": [rect((0.5, 0.5), level_place(1), (10, 10))]}
    return panel("level_selection_panel", children=[
        title("CHOOSE A LEVEL", 270, 52), com1, drag_area, grid,
        back_button("back_of_level_grid_pressed"),
    ], components=[{"type": "level_selection_locking", "fields": {
        "unlocked_levels": [None] + [f"{base}/level_{i}/unlocked" for i in range(1, LEVELS_PER_CHAPTER + 1)],
        "locked_levels": [None] + [f"{base}/level_{i}/locked" for i in range(1, LEVELS_PER_CHAPTER + 1)]}}])


def volume_row(kind, caption, y):
    base = f"{C}/setting_menu_panel/{kind}_slider"
    slider = {"name": f"{kind}_slider", "components": [
        rect((0.5, 0.5), (60, y), (520, 40)), image((0, 0, 0, 0.6)),
        {"type": "Slider", "fields": {"min_value": 0, "max_value": 1, "value": 0.5, "fill_rect": f"{base}/fill",
                                      "handle_rect": f"{base}/handle",
                                      "on_value_changed": [call(base, "on_slider_change", f"{kind}_value")]}},
        {"type": f"{kind}_value", "fields": {"sen_slider": base, "Per": f"{C}/setting_menu_panel/{kind}_label"}}],
        # The slider sets the fill's horizontal anchors; it spans the track's height.
        "children": [{"name": "fill", "components": [{"type": "RectTransform", "fields": {
                         "anchor_min": [0, 0], "anchor_max": [0.5, 1], "pivot": [0, 0.5], "anchored_position": [0, 0],
                         "size_delta": [0, 0]}}, image((0.95, 0.8, 0.2, 1), raycast=False)]},
                     {"name": "handle", "components": [rect((0, 0.5), (0, 0), (30, 46)), image((1, 1, 1, 1), raycast=False)]}]}
    return [label(f"{kind}_caption", caption, (0.5, 0.5), (-360, y), (220, 50), 30, align=5), slider,
            label(f"{kind}_label", "50%", (0.5, 0.5), (400, y), (120, 50), 30, GOLD)]


def settings_panel():
    return panel("setting_menu_panel", children=[
        title("SETTINGS", 250, 56),
        *volume_row("music", "Music", 80),
        *volume_row("sound", "Sound", -20),
        *desk_settings_panel.rows(ui),
        desk_settings_panel.controls_button(ui),
        back_button("back_of_setting_pressed"),
    ], components=[desk_settings_panel.component()])


def language_button(number, name, y):
    """A language's button; the tick on it marks the language in use (langHandler shows it)."""
    b = button(f"lang_{number}", name, (0.5, 0.5), (0, y), (380, 100), [menu_call("language_selection_panel", number)],
               color=GREEN)
    b["children"].append(ui.icon("current", "tick", (0, 0.5), (40, 0), (44, 44), GOLD))
    b["children"][-1]["active"] = False
    return b


def languages_panel():
    pages, marks = [], [None]
    listed = languages()
    lp = f"{C}/languages_panel"
    for p in range(0, len(listed), LANGUAGES_PER_PAGE):
        chunk = listed[p:p + LANGUAGES_PER_PAGE]
        page = f"page_{len(pages) + 1}"
        pages.append({"name": page, "active": False, "components": [rect(stretch=True)],
                      "children": [language_button(number, name, 110 - 120 * i) for i, (number, name) in enumerate(chunk)]})
        marks += [f"{lp}/{page}/lang_{number}/current" for number, _ in chunk]
    pager = lambda o: call(lp, o, "langHandler")  # noqa: E731
    return panel("languages_panel", color=(0.05, 0.08, 0.06, 0.95), children=[
        title("LANGUAGE", 250, 56), *pages,
        button("prev_page_button", "<", (0.5, 0.5), (-330, 0), (90, 140), [pager("PreviousPressed")]),
        button("next_page_button", ">", (0.5, 0.5), (330, 0), (90, 140), [pager("NextPressed")]),
        back_button("back_of_language_pressed"),
    ], components=[{"type": "langHandler", "fields": {"Panels": [None] + [f"{lp}/{p['name']}" for p in pages],
                                                      "marks": marks, "languages_per_page": LANGUAGES_PER_PAGE}}])


def leave_panel():
    """The way out (`rate_us_panel`): STAY goes back to the main menu; its RATE becomes MORE
    GAMES once the player said they do not like the game (tools/ads_data.py)."""
    me = f"{C}/rate_us_panel"
    return panel("rate_us_panel", color=(0.05, 0.08, 0.06, 0.95), children=[
        title("Leave the valley?", 160, 56),
        button("rate_button", "RATE", (0.5, 0.5), (0, 40), (300, 80), [menu_call("rate_us_btn_pressed")], color=GOLD_BUTTON),
        button("quit_button", "QUIT", (0.5, 0.5), (-180, -90), (300, 90), [menu_call("quit_btn_pressed")]),
        button("stay_button", "STAY", (0.5, 0.5), (180, -90), (300, 90), [call(me, "No", "rate_us_panel")],
               color=GREEN),
    ], components=[{"type": "rate_us_panel", "fields": {"mainMenu": f"{C}/main_menu_panel"}}])


def like_question():
    """Asked once, on the way out: yes offers the rating on the leave panel, no quits."""
    return panel("want_to_rate", color=(0.05, 0.08, 0.06, 0.95), children=[
        title("Do you like the game?", 120, 56),
        button("yes_button", "YES", (0.5, 0.5), (-180, -60), (300, 90), [menu_call("yes_or_no", 1)], color=GREEN),
        button("no_button", "NO", (0.5, 0.5), (180, -60), (300, 90), [menu_call("yes_or_no", 0)]),
    ])


# What a finished video gave, one panel a kind; each hides the menu panel under it and brings
# it back on OK (the weapon screen then shows the card owned, the level grid the new level).
REWARDS = {"reward_panel": ("Free coins!", True), "level_reward_panel": ("A new level is open!", False),
           "weapon_reward_panel": ("The weapon is yours!", False)}


def reward_panels():
    covers = {"main_menu_panel": f"{C}/main_menu_panel", "setting_menu_panel": f"{C}/setting_menu_panel",
              "level_selection_panel": f"{C}/level_selection_panel", "character_Selection": f"{C}/Weapon_Selection"}
    return {name: reward_panel(f"{C}/{name}", message, covers, amount) for name, (message, amount) in REWARDS.items()}


def menu_scene():
    panels = {
        "main_menu_panel": main_menu_panel(), "Weapon_Selection": weapon_panel(),
        "mission_selection_panel": mission_panel(), "level_selection_panel": level_panel(),
        "setting_menu_panel": settings_panel(), "languages_panel": languages_panel(),
        "controls_panel": desk_settings_panel.controls_panel(ui, title),
        "rate_us_panel": leave_panel(), "want_to_rate": like_question(),
        "store_panel": store_panel(f"{C}/store_panel", f"{C}/nec_panel", coin_display=[
            {"type": "show_values", "fields": {"type": 0, "text": f"{C}/store_panel/coins"}}]),
        "nec_panel": coin_offer_panel(f"{C}/nec_panel"),
        **reward_panels(),
        "loading_panel": loading_panel(f"{C}/loading_panel"),
    }
    # The main menu knows every panel but the rewards and the controls (the settings open those).
    fields = {name: f"{C}/{name}" for name in panels if name not in REWARDS and name != "controls_panel"}
    return {"objects": [
        main_camera((0.16, 0.27, 0.2, 1)),
        {"name": "sun", "rotation": [40, -30, 0], "components": [{"type": "Light", "fields": {"type": 0, "intensity": 1.2}}]},
        {"name": "main_menu", "components": [
            {"type": "main_menu_1", "fields": {**fields, "direct_play_label": f"{C}/main_menu_panel/continue_button/level"}},
            {"type": "GameManager1"}]},
        {"name": "menu_music", "components": scene_audio.music("music_menu")},
        # The lion stands left of the main menu's buttons, between the ad icon and SHOP; on the
        # weapon screen far off, in the gap between the gun, its figures and its price.
        *scene_audio.menu_lion([(f"{C}/main_menu_panel", (-6.8, -1.7, 12.2), (0, 160, 0)),
                                (f"{C}/Weapon_Selection", (2.9, -1.7, 25), (0, 200, 0))]),
        *self_moving_data.menu_objects(),
        canvas(list(panels.values())),
    ]}


def main():
    startup, menu = startup_scene(), menu_scene()
    ads_data.add_to_startup(startup)
    ads_data.add_to_menu(menu)
    written = [write("scenes/preloading.json", startup), write("scenes/main_menu.json", menu)]
    print("wrote", ", ".join(written))


if __name__ == "__main__":
    sys.exit(main())
