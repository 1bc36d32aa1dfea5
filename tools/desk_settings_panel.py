"""The desk rows of the menu's settings panel (DesktopSettingsPanel): look and scope
sensitivity sliders under the volume sliders, four ON/OFF toggles below them and a CONTROLS
button; the controls panel it opens (ControlsPanel), one row an action with its keys, mouse
and controller cells; and the key hints on the level's HUD buttons (KeyHint).
"""

PANEL = "/Canvas/setting_menu_panel"
CONTROLS = "/Canvas/controls_panel"
# In the order of the bindings' actions (src/engine/services/desk_bindings.h).
ACTIONS = [("fire", "FIRE"), ("scope", "SCOPE"), ("breath", "HOLD BREATH"), ("zoom_in", "ZOOM IN"),
           ("zoom_out", "ZOOM OUT"), ("rocket", "ROCKET"), ("air_strike", "AIR STRIKE"), ("medic_kit", "MEDIC KIT"),
           ("pause", "PAUSE"), ("shop", "SHOP")]
KINDS = [("keys", "KEYS", -120, 300), ("mouse", "MOUSE", 200, 300), ("pad", "CONTROLLER", 460, 180)]
# The HUD buttons that show the key of their action.
HINTS = {"fire_button": "fire", "zoom_button": "scope", "breath_button": "breath", "pause_button": "pause",
         "medic_button": "medic_kit", "air_strike_button": "air_strike", "rocket_button": "rocket"}
TOGGLES = [("invert_look_toggle", "INVERT VERTICAL LOOK"), ("full_screen_toggle", "FULL SCREEN"),
           ("pause_on_focus_loss_toggle", "PAUSE IN BACKGROUND"), ("captions_toggle", "CAPTIONS"),
           ("vsync_toggle", "VSYNC")]
GOLD = (1, 0.85, 0.3, 1)


def _slider(ui, name, caption, y, operation):
    path = f"{PANEL}/{name}_slider"
    fill = {"type": "RectTransform", "fields": {"anchor_min": [0, 0], "anchor_max": [0.5, 1], "pivot": [0, 0.5],
                                                "anchored_position": [0, 0], "size_delta": [0, 0]}}
    return [
        ui.label(f"{name}_caption", caption, (0.5, 0.5), (-380, y), (300, 44), 22, align=5),
        {"name": f"{name}_slider", "components": [
            ui.rect((0.5, 0.5), (60, y), (520, 30)), ui.image((0, 0, 0, 0.6)),
            {"type": "Slider", "fields": {"min_value": 0, "max_value": 1, "value": 0.5, "fill_rect": f"{path}/fill",
                                          "handle_rect": f"{path}/handle",
                                          "on_value_changed": [ui.call(PANEL, operation, "DesktopSettingsPanel")]}}],
         "children": [{"name": "fill", "components": [fill, ui.image((0.55, 0.8, 0.95, 1), raycast=False)]},
                      {"name": "handle", "components": [ui.rect((0, 0.5), (0, 0), (26, 46)),
                                                        ui.image((1, 1, 1, 1), raycast=False)]}]},
        ui.label(f"{name}_label", "50%", (0.5, 0.5), (400, y), (120, 44), 24, GOLD),
    ]


def _toggle(ui, number, name, caption, pos, width=470):
    b = ui.button(name, caption, (0.5, 0.5), pos, (width, 50),
                  [ui.call(PANEL, "toggle", "DesktopSettingsPanel", number)])
    b["children"][0]["components"][1]["fields"]["font_size"] = 20
    b["children"][0]["components"][0] = ui.rect((0.5, 0.5), (-40, 0), (width - 90, 50))
    b["children"].append(ui.label("state", "OFF", (1, 0.5), (-45, 0), (80, 50), 22, GOLD))
    return b


def _stepper(ui, name, caption, anchor, pos, size, operation, state, caption_at, state_at):
    """A button that steps a setting on at each press, its caption (x offset, width) left and
    its state (x offset from the right, width) right, in gold."""
    b = ui.button(name, caption, anchor, pos, size, [ui.call(PANEL, operation, "DesktopSettingsPanel")])
    b["children"][0]["components"][1]["fields"]["font_size"] = 20
    b["children"][0]["components"][0] = ui.rect((0.5, 0.5), (caption_at[0], 0), (caption_at[1], size[1]))
    b["children"].append(ui.label("state", state, (1, 0.5), (state_at[0], 0), (state_at[1], size[1]), 22, GOLD))
    return b


def rows(ui):
    """The children to add to the settings panel; `ui` is the generator's UI helper module."""
    out = _slider(ui, "look", "LOOK SENSITIVITY", -70, "on_look_changed")
    out += _slider(ui, "scope", "SCOPE SENSITIVITY", -120, "on_scope_changed")
    # The toggles end 100 pixels above the bottom, clear of the icon banner.
    for i, (name, caption) in enumerate(TOGGLES[:4]):
        out.append(_toggle(ui, i, name, caption, (-245 + 490 * (i % 2), -175 - 58 * (i // 2))))
    # The render scale steps through 100%, 75% and 50% at each press, under CONTROLS.
    out.append(_stepper(ui, "render_scale_button", "RENDER SCALE", (1, 1), (-210, -145), (360, 60),
                        "cycle_render_scale", "100%", (-45, 260), (-50, 90)))
    # The picture's quality, HIGH or LOW at each press, under the render scale.
    out.append(_stepper(ui, "quality_button", "QUALITY", (1, 1), (-210, -215), (360, 60),
                        "toggle_quality", "HIGH", (-60, 230), (-62, 116)))
    # Between the title and the volumes, left of the picture's buttons: how the window paces
    # its frames.
    out.append(_stepper(ui, "frame_cap_button", "FRAME RATE", (0.5, 0.5), (-305, 160), (330, 50),
                        "next_frame_cap", "DISPLAY", (-60, 200), (-62, 120)))
    out.append(_toggle(ui, 4, *TOGGLES[4], (45, 160), width=330))
    return out


def controls_button(ui):
    """Top right of the settings panel: opens the controls panel."""
    return ui.button("controls_button", "CONTROLS", (1, 1), (-150, -60), (240, 70),
                     [ui.call(CONTROLS, "open", "ControlsPanel")], font=24)


def controls_panel(ui, title):
    """The controls panel: `title` is the menu's title label helper."""
    rows = [ui.label(f"{name}_header", caption, (0.5, 0.5), (x, 240), (w, 36), 20, GOLD)
            for name, caption, x, w in KINDS]
    for r, (action, caption) in enumerate(ACTIONS):
        y = 200 - 42 * r
        row = {"name": f"{action}_row", "components": [ui.rect((0.5, 0.5), (0, y), (10, 10))],
               "children": [ui.label("caption", caption, (0.5, 0.5), (-425, 0), (270, 38), 22, align=5)]}
        for k, (name, _, x, w) in enumerate(KINDS):
            cell = ui.button(name, "", (0.5, 0.5), (x, 0), (w - 10, 38),
                             [ui.call(CONTROLS, "listen", "ControlsPanel", r * len(KINDS) + k)], font=18)
            row["children"].append(cell)
        rows.append(row)
    cells = [f"{CONTROLS}/{action}_row/{name}" for action, _ in ACTIONS for name, *_ in KINDS]
    return ui.panel("controls_panel", color=(0.05, 0.08, 0.06, 0.97), children=[
        title("CONTROLS", 300, 50), *rows,
        # Above the icon banner along the foot of the screen.
        ui.label("notice", "", (0.5, 0.5), (0, -222), (1100, 34), 20, (1, 0.6, 0.5, 1)),
        ui.button("reset_button", "RESET TO DEFAULTS", (1, 1), (-170, -60), (300, 70),
                  [ui.call(CONTROLS, "reset_defaults", "ControlsPanel")], font=20),
        ui.button("back_button", "BACK", (0, 1), (110, -60), (180, 70), [ui.call(CONTROLS, "close", "ControlsPanel")]),
    ], components=[{"type": "ControlsPanel", "fields": {
        "cell_labels": [f"{c}/label" for c in cells], "cell_images": cells,
        "captions": [f"{CONTROLS}/{action}_row/caption" for action, _ in ACTIONS],
        "notice": f"{CONTROLS}/notice", "back_to": PANEL}}])


def add_key_hints(ui, hud_panel):
    """Gives each HUD button of HINTS a small label in its top left corner naming its key."""
    for child in hud_panel["children"]:
        action = HINTS.get(child["name"])
        if not action:
            continue
        hint = ui.label("key_hint", "", (0, 1), (4, -2), (90, 18), 14, GOLD, align=0)
        hint["components"][0]["fields"]["pivot"] = [0, 1]
        hint["components"].append({"type": "KeyHint", "fields": {"action": action}})
        child["children"].append(hint)
    return hud_panel


def component():
    return {"type": "DesktopSettingsPanel", "fields": {
        "look_slider": f"{PANEL}/look_slider", "scope_slider": f"{PANEL}/scope_slider",
        "look_label": f"{PANEL}/look_label", "scope_label": f"{PANEL}/scope_label",
        "toggle_labels": [f"{PANEL}/{name}/state" for name, _ in TOGGLES],
        "render_scale_label": f"{PANEL}/render_scale_button/state",
        "quality_label": f"{PANEL}/quality_button/state",
        "frame_cap_label": f"{PANEL}/frame_cap_button/state"}}
