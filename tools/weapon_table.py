"""The player's weapons, in weapon-number order (weapon 1 first): what the level's guns are
made of (tools/make_scene_data.py) and what the menu's weapon cards show and cost
(tools/make_menu_scene.py). Weapon 1 is the bolt-action sniper rifle every player owns.
"""

# name, sniper, semi-auto, fire rate, cooldown, bolt time, clip size, ammo in, pack, kick, sound, zooms
WEAPONS = [
    ("sniper_rifle", True, False, 0.2, 0.8, 0.35, 5, 5, 25, 10, "gun_fire_sniper", [1, 2]),
    ("assault_rifle", False, True, 0.25, 0.25, 0.3, 10, 10, 60, 6, "gun_fire_rifle", [1]),
    ("shotgun", False, False, 0.3, 0.9, 0.45, 6, 6, 30, 14, "gun_fire_shotgun", [1]),
    ("revolver", False, True, 0.35, 0.35, 0.3, 6, 6, 36, 9, "gun_fire_pistol", [1]),
    ("heavy_rifle", True, False, 0.3, 1.2, 0.6, 4, 4, 16, 18, "gun_fire_heavy", [1, 2, 3]),
]

# Card of each weapon on the weapon screen: title, price in coins (0: owned from the start)
# and a line about how it handles.
CARDS = {
    "sniper_rifle": ("Hunter bolt-action", 0, "Scoped, two zoom steps, works its bolt between shots"),
    "assault_rifle": ("Ranger semi-auto", 120, "Ten rounds, quick follow-up shots, open sights"),
    "shotgun": ("Valley pump shotgun", 250, "Heavy kick, slow pump, for close charges"),
    "revolver": ("Trail revolver", 400, "Six quick shots, light and steady"),
    "heavy_rifle": ("Longshot heavy rifle", 700, "Three zoom steps, four rounds, a slow heavy bolt"),
}
