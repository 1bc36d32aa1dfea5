"""The desk rows of the menu's settings panel (DesktopSettingsPanel): look and scope
sensitivity sliders under the volume sliders, and four ON/OFF toggles below them.
"""

PANEL = "/Canvas/setting_menu_panel"
TOGGLES = [("invert_look_toggle", "INVERT VERTICAL LOOK"), ("full_screen_toggle", "FULL SCREEN"),
           ("pause_on_focus_loss_toggle", "PAUSE IN BACKGROUND"), ("captions_toggle", "CAPTIONS")]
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


def _toggle(ui, number, name, caption, pos):
    b = ui.button(name, caption, (0.5, 0.5), pos, (470, 50),
                  [ui.call(PANEL, "toggle", "DesktopSettingsPanel", number)])
    b["children"][0]["components"][1]["fields"]["font_size"] = 20
    b["children"][0]["components"][0] = ui.rect((0.5, 0.5), (-40, 0), (380, 50))
    b["children"].append(ui.label("state", "OFF", (1, 0.5), (-45, 0), (80, 50), 22, GOLD))
    return b


def rows(ui):
    """The children to add to the settings panel; `ui` is the generator's UI helper module."""
    out = _slider(ui, "look", "LOOK SENSITIVITY", -70, "on_look_changed")
    out += _slider(ui, "scope", "SCOPE SENSITIVITY", -120, "on_scope_changed")
    # The toggles end 100 pixels above the bottom, clear of the icon banner.
    for i, (name, caption) in enumerate(TOGGLES):
        out.append(_toggle(ui, i, name, caption, (-245 + 490 * (i % 2), -175 - 58 * (i // 2))))
    return out


def component():
    return {"type": "DesktopSettingsPanel", "fields": {
        "look_slider": f"{PANEL}/look_slider", "scope_slider": f"{PANEL}/scope_slider",
        "look_label": f"{PANEL}/look_label", "scope_label": f"{PANEL}/scope_label",
        "toggle_labels": [f"{PANEL}/{name}/state" for name, _ in TOGGLES]}}
