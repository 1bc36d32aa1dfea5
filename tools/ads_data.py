"""The ads and promotion part of the scenes, added to what make_menu_scene.py and
make_scene_data.py build: the persistent ads object of the start-up scene, and on the menu
and level screens the icon banner, the full-screen promotion, the banner drivers, the
reward-video buttons, the level events, the date check, rating and sharing.

Each add_to_* function takes a scene as the generators build it and adds to it in place,
so the generators call one function each. Object paths here are what tests and the pilot
press; docs/ui.md lists them.
"""
import json
import pathlib

from ui import button, call, image, label, rect, text
from shop_panels import reward_panel

ROOT = pathlib.Path(__file__).resolve().parent.parent
SETTINGS = json.loads((ROOT / "data" / "settings.json").read_text())
STORE = SETTINGS["promo"]["store_prefix"]
# The packaged full-screen pictures: picture n belongs to slot 6 - n, and to the n-th of
# these games (the catalogue's fifth-from-last entry is picture 1's).
INST_GAMES = ["com.fernhollow.ridgearcher", "com.fernhollow.frosttrail", "com.fernhollow.owlnight",
              "com.fernhollow.riverhunt", "com.fernhollow.cedarpeak"]

# BANNEROPTION and BANNERTYPE values.
SHOW_BANNER, HIDE_BANNER = 1, 2
PAUSE_BANNER, SIMPLE_BANNER, MAIN_MENU_BANNER, IN_GAME_BANNER = 2, 4, 7, 8


# ---- pieces -----------------------------------------------------------------------------------

def ads_object():
    """The persistent ads object (it tags itself "ads_obj" and survives scene loads)."""
    return {"name": "ads_obj", "components": [
        {"type": "Get_Data_From_Server"}, {"type": "AdManager"}, {"type": "VantaAds"},
        {"type": "Ads_Count_Analytics"}, {"type": "coin_pack_notice"}]}


def icon_banner(canvas):
    """The icon banner: a bar at the bottom that opens the store page of the game it shows."""
    me = f"{canvas}/promo_banner"
    bar = {"name": "bar", "active": False,
           "components": [rect((0.5, 0), (0, 50), (560, 96)), image((0.08, 0.1, 0.09, 0.92)),
                          {"type": "Button", "fields": {"on_click": [call(me, "open_link", "custom_banner_timer")]}}],
           "children": [{"name": "icon", "components": [rect((0, 0.5), (52, 0), (84, 84)), image(raycast=False)]},
                        {"name": "game_name", "components": [rect((0, 0.5), (300, 12), (400, 44)),
                                                             text("", 30, align=3)]},
                        {"name": "ad_tag", "components": [rect((0, 0.5), (300, -26), (400, 30)),
                                                          text("More games from the valley", 20, (0.9, 0.8, 0.4, 1), 3)]}]}
    return {"name": "promo_banner", "components": [
        rect(stretch=True),
        {"type": "custom_banner_timer", "fields": {
            "MyTextFile": "promo/catalogue.txt", "banner_obj": f"{me}/bar", "icon": f"{me}/bar/icon",
            "game_name": f"{me}/bar/game_name",
            "game_images": [""] + [f"promo/icons/{k}.png" for k in range(1, 17)]}}],
        "children": [bar]}


def promo_interstitial(canvas, panels=None):
    """The full-screen promotion; in a level it knows the panels its banner gives way to."""
    me = f"{canvas}/promo_interstitial"
    pic = f"{me}/picture"
    fields = {"inst_bg": pic,
              "inst_images": [""] + [f"promo/inst/{6 - s}.png" for s in range(1, 6)],
              "links": [""] + [STORE + INST_GAMES[6 - s - 1] for s in range(1, 6)]}
    fields.update(panels or {})
    picture = {"name": "picture", "active": False,
               "components": [rect(stretch=True), {"type": "RawImage", "fields": {"texture": "promo/inst/1.png"}},
                              {"type": "Button", "fields": {"on_click": [call(me, "open_game", "Custom_Interstitial")]}}],
               "children": [button("close_button", "X", (1, 1), (-60, -60), (90, 90),
                                   [call(me, "UI_Close_btn", "Custom_Interstitial")], color=(0.75, 0.2, 0.2, 0.95)),
                            button("privacy_button", "PRIVACY", (0, 0), (110, 40), (200, 56),
                                   [call(me, "open_privacy", "Custom_Interstitial")]),
                            label("tag", "FROM THE MAKERS OF FERNHOLLOW", (0.5, 1), (0, -40), (900, 50), 30,
                                  (1, 0.9, 0.5, 1))]}
    return {"name": "promo_interstitial", "components": [rect(stretch=True),
                                                         {"type": "Custom_Interstitial", "fields": fields}],
            "children": [picture]}


def banner_driver(canvas, option, kind):
    return {"type": "BannerHandlerScript", "fields": {"MyBannerOption": option, "MyBannerTypeToShow": kind,
                                                      "banner_script": f"{canvas}/promo_banner"}}


def share_notice():
    """A plate at the top of the screen for the three seconds it shows; it covers what is under
    it rather than printing over it."""
    return {"name": "share_notice", "active": False,
            "components": [rect((0.5, 1), (0, -40), (760, 50)), image((0.05, 0.05, 0.05, 0.45), raycast=False)],
            "children": [label("label", "The share text is on the clipboard", (0.5, 0.5), (0, 0), (740, 44), 28,
                               (1, 0.9, 0.5, 1))]}


WEAPON_VIDEOS = 3  # rewarded videos that unlock a weapon


def reward_button(name, caption, anchor, pos, size, fields, me):
    b = button(name, caption, anchor, pos, size, [call(me, "double_coins_pressed", "reward_video_interface")],
               color=(0.55, 0.35, 0.1, 0.95))
    b["components"].append({"type": "reward_video_interface", "fields": fields})
    return b


CONSUMABLE_VIDEOS = (("medic_kit_video", "WATCH: 1 MEDIC KIT", (-320, -115), "ifMedicKit",
                      "medic_reward_panel", "You got 1 medic kit!"),
                     ("air_strike_video", "WATCH: 1 AIR STRIKE", (320, -115), "IfAirstrike",
                      "air_strike_reward_panel", "You got 1 air strike!"))


def consumable_reward_panels(parent):
    """What a consumable's video gave, one notice a kind, over the shop; OK returns to it."""
    return [reward_panel(f"{parent}/{panel}", message) for *_, panel, message in CONSUMABLE_VIDEOS]


def consumable_videos(objects, store, parent):
    """A medic kit and an air strike for a video each, beside the armour in the shop; each
    button shows itself only while a video is ready, and its notice says what it gave."""
    find(objects, store)["children"] += [
        reward_button(name, caption, (0.5, 0.5), pos, (280, 110),
                      {mode: True, "panel_to_enable_for_reward": f"{parent}/{panel}"}, f"{store}/{name}")
        for name, caption, pos, mode, panel, _ in CONSUMABLE_VIDEOS]


def coin_video(objects, offer, reward_panel):
    """Free coins for a video on the coin offer, under its packs: the notice the packs give
    points to it. Shown while a video is ready; the reward panel says what it gave."""
    me = f"{offer}/coin_video"
    find(objects, offer)["children"].append(reward_button(
        "coin_video", f"WATCH: {COIN_VIDEO_REWARD} FREE COINS", (0.5, 0.5), (0, -120), (420, 70), {
            "is_any_panel_to_enable": True, "panel_to_enable_for_reward": reward_panel,
            "how_much_coins_to_give": COIN_VIDEO_REWARD, "coins_text": f"{reward_panel}/coins_text"}, me))


COIN_VIDEO_REWARD = 100


def native_icon(canvas, parent):
    """A promoted game's icon, a new one every three seconds; pressed, its store page. Its
    small "i" opens the ad network's privacy page."""
    me = f"{parent}/native_icon"
    return {"name": "native_icon", "components": [
        rect((0, 1), (110, -120), (170, 190)), image((0.08, 0.1, 0.09, 0.85)),
        {"type": "Button", "fields": {"on_click": [call(me, "open_link", "native_icon_ad")]}},
        {"type": "native_icon_ad", "fields": {
            "MyTextFile": "promo/catalogue.txt", "icon": f"{me}/icon", "game_name": f"{me}/game_name",
            "game_images": [""] + [f"promo/icons/{k}.png" for k in range(1, 17)]}}],
        "children": [{"name": "icon", "components": [rect((0.5, 1), (0, -65), (110, 110)), image(raycast=False)]},
                     {"name": "game_name", "components": [rect((0.5, 0), (0, 40), (165, 36)), text("", 20)]},
                     label("ad_tag", "AD", (0, 1), (50, -14), (90, 24), 16, (0.9, 0.8, 0.4, 1), align=3),
                     button("info_button", "i", (1, 1), (-18, -18), (32, 32),
                            [call(me, "open_sponsored_link", "native_icon_ad")])]}


def rate_or_more_games(objects, path):
    """A RATE button that becomes MORE GAMES once the player said they do not like the game
    (`rate_us_check` binds its click in code, so the scene binds none)."""
    b = find(objects, path)
    b["components"][2]["fields"]["on_click"] = []
    b["components"].append({"type": "rate_us_check", "fields": {"text": f"{path}/label"}})


def find(objects, path):
    """The object at `path` ("/Canvas/main_menu_panel") in a scene's object list."""
    node = {"children": objects}
    for part in path.strip("/").split("/"):
        node = next(c for c in node.get("children", []) if c["name"] == part)
    return node


def promotion_object(canvas, extra=()):
    return {"name": "promotion", "components": [
        {"type": "links"}, {"type": "Share", "fields": {"copied_notice": f"{canvas}/share_notice"}}, *extra]}


# ---- the scenes -------------------------------------------------------------------------------

def add_to_startup(scene):
    objects = scene["objects"]
    objects.append(ads_object())
    find(objects, "/preloadingscene")["components"][0]["fields"]["ads_obj"] = "/ads_obj"
    objects.append({"name": "promotion", "components": [{"type": "links"}]})


def add_to_menu(scene):
    objects, c = scene["objects"], "/Canvas"
    canvas = find(objects, c)
    main = find(objects, f"{c}/main_menu_panel")
    main["components"].append(banner_driver(c, SHOW_BANNER, MAIN_MENU_BANNER))
    me = f"{c}/main_menu_panel"
    new_games = button("new_games_button", "NEW GAMES", (1, 0), (-130, 260), (220, 56),
                       [call(f"{me}/new_games_button", "open_top_new_game", "Top_new_games")])
    new_games["components"] += [{"type": "Top_new_games"}, {"type": "can_enable"}]
    share = button("share_button", "SHARE", (1, 0), (-130, 330), (220, 56), [call("/main_menu", "share_game", "main_menu_1")])
    # The other games' page is one of the controls the date check holds back.
    find(objects, f"{me}/more_games_button")["components"].append({"type": "can_enable"})
    main["children"] += [new_games, share]
    main["children"].append(native_icon(c, me))
    for rate in (f"{me}/rate_button", f"{c}/rate_us_panel/rate_button"):
        rate_or_more_games(objects, rate)
    consumable_videos(objects, f"{c}/store_panel", c)
    after_rewards = next(i for i, o in enumerate(canvas["children"]) if o["name"] == "reward_panel") + 1
    canvas["children"][after_rewards:after_rewards] = consumable_reward_panels(c)
    coin_video(objects, f"{c}/nec_panel", f"{c}/reward_panel")
    levels = find(objects, f"{c}/level_selection_panel")
    lp = f"{c}/level_selection_panel"
    levels["children"].append(reward_button("unlock_level_video", "WATCH: NEXT LEVEL", (1, 0), (-190, 60), (320, 80), {
        "IsUnlockLevels": True, "LevelSelection": lp, "panel_to_enable_for_reward": f"{c}/level_reward_panel"},
        f"{lp}/unlock_level_video"))
    # Each weapon still to be bought can also be had for videos, counted on the button.
    ws = f"{c}/Weapon_Selection"
    for card in find(objects, ws)["children"]:
        number = int(card["name"].removeprefix("weapon_")) if card["name"].startswith("weapon_") else 1
        if number == 1:
            continue
        me = f"{ws}/{card['name']}/locked/video_button"
        # Under BUY, clear of the gun's model above the card's figures and of where NEXT shows
        # under an owned card.
        video = reward_button("video_button", "WATCH VIDEO", (0.5, 0.5), (-90, -122), (260, 50), {
            "IsUnlockCarsOrWeapons": True, "num": number, "HowManyAds": WEAPON_VIDEOS, "NumberText": f"{me}/count",
            "panel_to_enable_for_reward": f"{c}/weapon_reward_panel"}, me)
        video["children"][0]["components"][0] = rect((0.5, 0.5), (-30, 0), (190, 50))
        video["children"].append(label("count", f"0/{WEAPON_VIDEOS}", (1, 0.5), (-40, 0), (80, 50), 26, align=4))
        find(card["children"], "/locked")["children"].append(video)
    canvas["children"] += [icon_banner(c), share_notice(), promo_interstitial(c)]
    objects.append(promotion_object(c, [{"type": "read_date"}, {"type": "ServerCalling"}]))


def add_to_level(scene, hud="/HUD"):
    objects = scene["objects"]
    h = find(objects, hud)
    success, fail = find(objects, f"{hud}/level_success_panel"), find(objects, f"{hud}/level_fail_panel")
    success["components"].append({"type": "level_complete_analytics"})
    fail["components"].append({"type": "Level_Fail_Analytics"})
    sp = f"{hud}/level_success_panel"
    consumable_videos(objects, f"{hud}/store_panel", hud)
    after_offer = next(i for i, o in enumerate(h["children"]) if o["name"] == "Nec_Panel") + 1
    h["children"][after_offer:after_offer] = [reward_panel(f"{hud}/reward_panel", "Free coins!", amount=True),
                                              *consumable_reward_panels(hud)]
    coin_video(objects, f"{hud}/Nec_Panel", f"{hud}/reward_panel")
    success["children"].append(reward_button("double_coins_button", "WATCH: DOUBLE COINS", (0.5, 0.5), (0, -200),
                                             (420, 70), {"is_double_coins": True}, f"{sp}/double_coins_button"))
    find(objects, f"{hud}/start_panel")["components"].append(banner_driver(hud, SHOW_BANNER, IN_GAME_BANNER))
    find(objects, f"{hud}/pause_panel")["components"].append(banner_driver(hud, SHOW_BANNER, PAUSE_BANNER))
    for panel in (success, fail):
        panel["components"].append(banner_driver(hud, SHOW_BANNER, SIMPLE_BANNER))
    panels = {"LevelStartPanel": f"{hud}/start_panel", "PausePanel": f"{hud}/pause_panel",
              "VictoryPanel": sp, "FailPanel": f"{hud}/level_fail_panel",
              # a level has no settings panel: pausing stands for it
              "SettingsPanel": f"{hud}/pause_panel", "RateUsPanel": f"{hud}/rate_us_panel"}
    h["children"] += [icon_banner(hud), share_notice(), promo_interstitial(hud, panels)]
    objects.append(promotion_object(hud, [{"type": "level_Start_analytics"}]))
