"""Pop-up panels shared by the level's HUD and the main menu: the shop (`store_selection`),
the coin offer (`nec_selection`), the reward panel (`reward_coins`) and the loading panel
(`loading_text`). Each function returns one panel object for a canvas; `path` is the panel's
own object path in the scene that includes it, so its bindings and references resolve there.

    from shop_panels import store_panel, coin_offer_panel, reward_panel, loading_panel

Prices, pack sizes and coin packs live here, once, for every scene that shows the panels.
"""
from ui import icon, image, label, rect, text

# (name, caption, operation, price, items): what the shop sells.
MEDIC_PACKS = [("medic_pack_1", "1 MEDIC KIT", 250, 1), ("medic_pack_3", "3 MEDIC KITS", 325, 3),
               ("medic_pack_5", "5 MEDIC KITS", 400, 5)]
AIR_STRIKE_PACKS = [("air_strike_pack_1", "1 AIR STRIKE", 250, 1), ("air_strike_pack_3", "3 AIR STRIKES", 325, 3),
                    ("air_strike_pack_5", "5 AIR STRIKES", 400, 5)]
ARMOUR_PRICE = 325
COIN_PACKS = [(1000, "0.99"), (2500, "1.99"), (6000, "3.99"), (15000, "7.99"), (40000, "14.99")]
PACK_OPERATIONS = ["buy_coins_pack_one", "buy_coins_pack_two", "buy_coins_pack_three",
                   "buy_coins_pack_fourth", "buy_coins_pack_fifth"]

BUTTON_COLOUR = (0.15, 0.18, 0.16, 0.9)
BACKDROP = (0.02, 0.03, 0.02, 0.85)
REWARD_BACKDROP = (0.02, 0.03, 0.02, 0.96)  # over another panel: that one's buttons must not show through


def on_click(target, operation, component, obj=None):
    b = {"target": target, "operation": operation, "component": component}
    if obj is not None:
        b.update({"argument": 5, "object_argument": obj})
    return b


def panel_button(name, caption, pos, size, calls, components=(), children=(), colour=BUTTON_COLOUR):
    return {"name": name, "components": [rect((0.5, 0.5), pos, size), image(colour),
                                         {"type": "Button", "fields": {"on_click": calls}}, *components],
            "children": [{"name": "label", "components": [rect((0.5, 0.5), (0, 14), (size[0], 40)), text(caption, 24)]},
                         *children]}


def shop_item(path, name, caption, pos, operation, price, items):
    me = f"{path}/{name}"
    return panel_button(name, caption, pos, (280, 110), [on_click(path, operation, "store_selection", me)],
                        components=[{"type": "purchase_meta", "fields": {
                            "price": price, "number_of_items": items, "text_label": f"{me}/price"}}],
                        children=[{"name": "price", "components": [rect((0.5, 0.5), (0, -24), (260, 36)),
                                                                   text("", 26, (1, 0.85, 0.2, 1))]}])


def store_panel(path, nec_path, coin_display=()):
    """The shop, tagged "store". `coin_display`: components that keep its coin label current
    (a value display, where the scene has one)."""
    # Rows kept clear of the bottom 100 pixels, where the icon banner may show.
    items = [shop_item(path, n, c, (-320 + 320 * i, 165), "buy_medic_pack", p, k)
             for i, (n, c, p, k) in enumerate(MEDIC_PACKS)]
    items += [shop_item(path, n, c, (-320 + 320 * i, 25), "buy_air_strike_pack", p, k)
              for i, (n, c, p, k) in enumerate(AIR_STRIKE_PACKS)]
    items.append(shop_item(path, "armour", "ARMOUR", (0, -115), "buy_armour_pack", ARMOUR_PRICE, 1))
    # The player's coins, by their icon, top right.
    coins = label("coins", "", (0.5, 0.5), (470, 280), (200, 50), 30, (1, 0.85, 0.2, 1), align=3)
    coins["components"].extend(coin_display)
    coin_icon = icon("coin_icon", "icon_coin", (0.5, 0.5), (345, 280), (36, 36), (1, 0.85, 0.2, 1))
    return {"name": path.rsplit("/", 1)[1], "tag": "store", "active": False,
            "components": [rect(stretch=True), image(BACKDROP), {"type": "store_selection", "fields": {"nec_panel": nec_path}}],
            "children": [label("title", "SHOP", (0.5, 0.5), (0, 280), (500, 70), 52), coin_icon, coins, *items,
                         panel_button("back_button", "BACK", (0, -215), (260, 70),
                                      [on_click(path, "back_pressed", "store_selection")])]}


def coin_offer_panel(path):
    """The coin offer, tagged "nec": five coin packs forwarded to the ads object, and OK."""
    packs = []
    for i, (op, (coins, price)) in enumerate(zip(PACK_OPERATIONS, COIN_PACKS)):
        me = f"{path}/pack_{i + 1}"
        packs.append(panel_button(f"pack_{i + 1}", "", (-480 + 240 * i, 40), (220, 160),
                                  [on_click(path, op, "nec_selection")], children=[
                                      {"name": "coins", "components": [rect((0.5, 0.5), (0, 30), (200, 40)),
                                                                       text("", 30, (1, 0.85, 0.2, 1))]},
                                      {"name": "price", "components": [rect((0.5, 0.5), (0, -30), (200, 36)),
                                                                       text("", 26)]}]))
    fields = {"coins_count": [c for c, _ in COIN_PACKS], "buy_prices": [p for _, p in COIN_PACKS],
              "pack_coins_text_fields": [f"{path}/pack_{i + 1}/coins" for i in range(len(COIN_PACKS))],
              "pack_price_text_fields": [f"{path}/pack_{i + 1}/price" for i in range(len(COIN_PACKS))]}
    return {"name": path.rsplit("/", 1)[1], "tag": "nec", "active": False,
            "components": [rect(stretch=True), image(BACKDROP), {"type": "nec_selection", "fields": fields}],
            "children": [label("title", "NOT ENOUGH COINS", (0.5, 0.5), (0, 250), (800, 70), 48, (1, 0.5, 0.3, 1)),
                         label("hint", "Get more coins:", (0.5, 0.5), (0, 170), (1200, 50), 28),
                         *packs,
                         panel_button("ok_button", "OK", (0, -220), (260, 80), [on_click(path, "ok_pressed", "nec_selection")])]}


def reward_panel(path, message, covers=None, amount=False):
    """A reward panel (`reward_coins`) saying what a finished video gave; `covers` maps its
    panel fields (main_menu_panel, setting_menu_panel, level_selection_panel,
    character_Selection) to the menu panels it hides while shown and brings back on OK. With
    `amount`, a coin video writes the coins it gave on `coins_text`."""
    children = [label("title", "REWARD!", (0.5, 0.5), (0, 150), (600, 80), 54, (1, 0.85, 0.2, 1)),
                label("message", message, (0.5, 0.5), (0, 60), (900, 60), 36)]
    if amount:
        children += [label("coins_text", "0", (0.5, 0.5), (-110, -10), (200, 60), 44, (1, 0.85, 0.2, 1), align=5),
                     label("coins_unit", "coins", (0.5, 0.5), (90, -10), (160, 60), 32, align=3)]
    children.append(panel_button("ok_button", "OK", (0, -120), (260, 80), [on_click(path, "ok_pressed", "reward_coins")]))
    return {"name": path.rsplit("/", 1)[1], "active": False,
            "components": [rect(stretch=True), image(REWARD_BACKDROP), {"type": "reward_coins", "fields": dict(covers or {})}],
            "children": children}


def loading_panel(path):
    """The loading panel: a bar that fills while the next scene loads."""
    return {"name": path.rsplit("/", 1)[1], "active": False,
            "components": [rect(stretch=True), image((0, 0, 0, 0.92)),
                           {"type": "loading_text", "fields": {"loading_bar": f"{path}/bar"}}],
            "children": [label("title", "LOADING", (0.5, 0.5), (0, 60), (500, 70), 48),
                         {"name": "bar_back", "components": [rect((0.5, 0.5), (0, -20), (620, 30)),
                                                             image((1, 1, 1, 0.2), raycast=False)]},
                         {"name": "bar", "components": [rect((0.5, 0.5), (0, -20), (600, 20)),
                                                        image((0.95, 0.8, 0.2, 1), filled=0, raycast=False, fill=0.0)]}]}
