"""The level HUD's pop-ups and the pieces of the level scene that go with them: the shop and
coin offer (shared with the menu, tools/shop_panels.py), the loading panel, the rate, share
and double-coins prompts, the hurt-screen scratches, the knocked-down view, the consumables
keeper and the air-strike aircraft."""
from level_paths import GUI, HUD
from ui import button, call, icon, image, label, panel, rect
import locale_keys
from shop_panels import AIR_STRIKE_PACKS, MEDIC_PACKS, coin_offer_panel, loading_panel, store_panel

BOX = (0.05, 0.07, 0.05, 0.92)


def box(name, pos, size, children):
    """A prompt that covers only its own box, so the result panel's buttons stay reachable."""
    return {"name": name, "active": False, "components": [rect((0.5, 0.5), pos, size), image(BOX)],
            "children": children}


def hud_popups():
    return [
        store_panel(f"{HUD}/store_panel", f"{HUD}/Nec_Panel", coin_display=[
            {"type": "show_values", "fields": {"type": 0, "text": f"{HUD}/store_panel/coins"}}]),
        coin_offer_panel(f"{HUD}/Nec_Panel"),
        box("rate_us_panel", (0, 250), (640, 120), [
            label("title", "Enjoying the hunt? Rate us!", (0.5, 0.5), (-90, 0), (420, 50), 28),
            button("rate_button", "RATE", (0.5, 0.5), (220, 0), (160, 70), [call(HUD, "rate_us_pressed", GUI)])]),
        panel("rate_us_check_panel", children=[
            label("title", "Do you like the game?", (0.5, 0.5), (0, 120), (700, 80), 48),
            button("yes_button", "YES", (0.5, 0.5), (-170, -20), (260, 80), [call(HUD, "yes_or_no", GUI, 1)]),
            button("no_button", "NO", (0.5, 0.5), (170, -20), (260, 80), [call(HUD, "yes_or_no", GUI, 0)])]),
        box("share_us_panel", (0, 250), (640, 120), [
            label("title", "Share the game: +100 coins", (0.5, 0.5), (-150, 0), (340, 50), 26),
            button("share_button", "SHARE", (0.5, 0.5), (100, 0), (150, 70), [call(HUD, "share_game", GUI)]),
            button("close_button", "X", (0.5, 0.5), (260, 0), (70, 70), [call(HUD, "share_close_btn", GUI)])]),
        box("share_added_coins", (0, 250), (640, 120), [
            label("title", "100 coins added", (0.5, 0.5), (-90, 0), (400, 50), 30, (1, 0.85, 0.2, 1)),
            button("ok_button", "OK", (0.5, 0.5), (220, 0), (160, 70), [call(HUD, "ok_pressed_share_added_coins", GUI)])]),
        box("doubled_panel", (0, 250), (640, 120), [
            label("title", "Coins doubled!", (0.5, 0.5), (-165, 0), (270, 50), 30),
            icon("coin_icon", "icon_coin", (0.5, 0.5), (5, 0), (34, 34), (1, 0.85, 0.2, 1)),
            label("double_coins_text", "0", (0.5, 0.5), (80, 0), (100, 50), 34, (1, 0.85, 0.2, 1), align=3),
            button("ok_button", "OK", (0.5, 0.5), (220, 0), (160, 70), [call(HUD, "ok_pressed_doubled", GUI)])]),
        hud_scratches("scrath_panel", 3),
        loading_panel(f"{HUD}/loading_obj"),
    ]


def scratch(path, i, pos):
    me = f"{path}/scratch_{i}"
    return {"name": f"scratch_{i}",
            "components": [rect((0.5, 0.5), pos, (110, 7)),
                           {"type": "scratch_effect", "fields": {"child_image": f"{me}/image"}}],
            "children": [{"name": "image", "components": [rect(stretch=True),
                                                          image((0.45, 0.02, 0.02, 0.9), filled=0, raycast=False)]}]}


def hud_scratches(name, count=4):
    """Claw marks torn across the screen, three lines a paw; each line draws itself in, then
    widens."""
    path = f"{HUD}/{name}"
    paws = [(-300, 150), (220, 60), (-80, -150), (330, -90)][:count]
    places = [(x + 14 * k, y - 22 * k) for x, y in paws for k in range(3)]
    return {"name": name, "active": False, "components": [rect(stretch=True)],
            "children": [scratch(path, i, pos) for i, pos in enumerate(places)]}


def die_camera():
    """The knocked-down view an attack switches on: low and tilted, drawn over the player's own
    view without the gun."""
    return {"name": "die_camera", "active": False, "position": [0, -1.2, -0.3], "rotation": [-18, 0, 32],
            "components": [{"type": "Camera", "fields": {"field_of_view": 55, "near_clip_plane": 0.1,
                                                         "far_clip_plane": 600, "depth": 2, "culling_mask": -257}}]}


def consumables_keeper():
    return {"name": "store_item_controller", "tag": "store_item_controller",
            "components": [{"type": "store_item_controller", "fields": {"jet": "templates/effects/jet"}}]}


def jet():
    """The air-strike aircraft: a fuselage, swept wings and a tail, heard as it passes."""
    def part(name, shape, pos, material, **fields):
        return {"name": name, "position": pos, "rotation": fields.pop("rotation", [0, 0, 0]),
                "components": [{"type": "MeshRenderer", "fields": {"shape": shape, "material": material, **fields}}]}
    return {"name": "jet", "components": [
        {"type": "AudioSource", "fields": {"clip": "air_strike_jet", "play_on_awake": True, "volume": 1.0,
                                           "spatial_blend": 1.0}},
        {"type": "air_strike_movement"}],
        "children": [
            part("fuselage", 2, [0, 0, 0], "gun_metal_light", radius=0.55, height=7.0, rotation=[90, 0, 0]),
            part("cockpit", 1, [0, 0.4, 1.8], "scope_lens", radius=0.45),
            part("wings", 0, [0, -0.1, -0.4], "gun_metal", size=[8.0, 0.14, 1.8]),
            part("tailplane", 0, [0, 0.1, -3.0], "gun_metal", size=[3.0, 0.1, 0.9]),
            part("fin", 0, [0, 0.8, -3.0], "gun_metal", size=[0.12, 1.5, 1.0]),
        ]}


def legacy_store():
    """The legacy shop overlay on the HUD object (immediate GUI, 1280 x 800 virtual units),
    opened at a desk with the B key. Its rectangles keep clear of the HUD's own buttons."""
    def r(x, y, w, h):
        return {"x": x, "y": y, "width": w, "height": h}

    def style(size=24, colour=(1, 1, 1, 1), align=4):
        return {"font_size": size, "text_color": list(colour), "alignment": align}

    custom = [style() for _ in range(19)]
    custom[8] = style(36, (1, 0.85, 0.2, 1), 5)   # the coin total
    custom[11] = style(28)                        # pack prices
    custom[18] = style(28, (1, 0.85, 0.2, 1))     # the armour's price
    packs = [r(250 + 290 * i, 200, 220, 140) for i in range(3)]
    strikes = [r(250 + 290 * i, 380, 220, 140) for i in range(3)]
    return {"type": "store", "fields": {
        "is_game_play": True, "skin": {"custom_styles": custom},
        # Each item named with its icon, in the player's language; the price with a coin under it.
        "medi_pack_names": [locale_keys.key_for(caption) for _, caption, _, _ in MEDIC_PACKS],
        "air_strike_pack_names": [locale_keys.key_for(caption) for _, caption, _, _ in AIR_STRIKE_PACKS],
        "armour_name": locale_keys.key_for("ARMOUR"),
        "medic_icon": "icon_medkit", "air_strike_icon": "icon_plane", "armour_icon": "icon_heart", "coin_icon": "icon_coin",
        "title_name": locale_keys.key_for("SHOP"), "back_name": locale_keys.key_for("BACK"),
        "play_name": locale_keys.key_for("PLAY"), "more_games_name": locale_keys.key_for("MORE GAMES"),
        "ok_name": locale_keys.key_for("OK"), "not_enough_name": locale_keys.key_for("NOT ENOUGH COINS"),
        "caption_style": style(22, align=4) | {"word_wrap": True},
        "title_labelR": r(440, 80, 400, 80), "not_enough_labelR": r(390, 290, 500, 120),
        "store_bg": "panel_dark", "black_trans_bg": "panel_dark", "not_coin_bg": "panel_dark",
        "store_bgR": r(200, 60, 880, 680), "total_coins_labelR": r(820, 90, 230, 60),
        "back_btnR": r(230, 90, 160, 70), "play_btnR": r(420, 90, 160, 70),
        "medi_pack_screen_btn": [style() for _ in packs], "medi_pack_screen_btnR": packs,
        "air_strike_screen_btn": [style() for _ in strikes], "air_strike_screen_btnR": strikes,
        "armour_btnR": r(540, 560, 220, 140),
        "not_coin_bgR": r(390, 250, 500, 300), "ok_btnR": r(565, 440, 150, 70),
        "generic_more_game_btnR": r(930, 610, 130, 90)}}
