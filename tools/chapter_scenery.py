"""Each chapter's own scenery, for tools/make_models.py (the models) and
tools/make_scene_data.py (where they stand): the green valley's pines, the dry plains'
flat-topped trees and sandstone, the snowfields' snowy pines and ice, the marsh's dead trees,
reeds and stumps. Rocks are cover (they carry colliders and shape the navigation mesh: run
tools/bake_navmeshes.py after moving one); trees and small props stand back from the field."""

# The part helpers and shape codes are make_models.py's own; models() takes them from it.
part = group = pine = rock = flatten_rock = None
BOX = SPHERE = CYLINDER = CONE = None

MATERIALS = {
    "acacia_crown": {"_Color": [0.42, 0.46, 0.2, 1]},
    "dry_grass": {"_Color": [0.72, 0.62, 0.36, 1]},
    "sandstone": {"_Color": [0.72, 0.52, 0.34, 1]},
    "sandstone_dark": {"_Color": [0.58, 0.4, 0.26, 1]},
    "snow": {"_Color": [0.94, 0.96, 0.98, 1]},
    "ice": {"_Color": [0.7, 0.82, 0.9, 1]},
    "dead_wood": {"_Color": [0.3, 0.27, 0.24, 1]},
    "reed": {"_Color": [0.4, 0.42, 0.22, 1]},
    "marsh_rock": {"_Color": [0.26, 0.28, 0.25, 1]},
}


def acacia(name, height):
    """A bare trunk under a wide crown."""
    return group(name, [
        part("trunk", CYLINDER, "bark", (0, height * 0.35, 0), radius=height * 0.04, height=height * 0.7, segments=8),
        part("crown", SPHERE, "acacia_crown", (0, height * 0.78, 0), radius=height * 0.45, segments=12),
        part("crown_top", SPHERE, "acacia_crown", (height * 0.12, height * 0.9, 0.05), radius=height * 0.25, segments=10),
    ])


def bush(name, material, r):
    return group(name, [part(f"clump_{i}", SPHERE, material, (dx * r, r * 0.5, dz * r), radius=r * k, segments=8)
                        for i, (dx, dz, k) in enumerate([(0, 0, 0.8), (0.6, 0.2, 0.55), (-0.5, 0.3, 0.6)])])


def snowy_pine(name, height):
    tree = pine(name, height, 3, "needles_dark")
    top = tree["children"][-1]
    tree["children"].append(part("snow_cap", CONE, "snow", (0, top["position"][1] + height * 0.06, 0),
                                 radius=height * 0.1, height=height * 0.16, segments=12))
    return tree


def dead_tree(name, height):
    branches = [part(f"branch_{i}", CYLINDER, "dead_wood", (x, height * y, 0), (0, 0, a), radius=height * 0.015,
                     height=height * 0.3, segments=6)
                for i, (x, y, a) in enumerate([(0.35, 0.62, -50), (-0.3, 0.74, 45), (0.2, 0.86, -35)])]
    return group(name, [part("trunk", CYLINDER, "dead_wood", (0, height * 0.45, 0), radius=height * 0.035,
                             height=height * 0.9, segments=8), *branches])


def reeds(name):
    return group(name, [part(f"reed_{i}", CYLINDER, "reed", (dx, 0.7, dz), radius=0.04, height=1.4, segments=5)
                        for i, (dx, dz) in enumerate([(0, 0), (0.2, 0.1), (-0.15, 0.2), (0.1, -0.2), (-0.2, -0.1)])])


def stump(name):
    return group(name, [part("stump", CYLINDER, "dead_wood", (0, 0.3, 0), radius=0.35, height=0.6, segments=10),
                        part("root_0", CYLINDER, "dead_wood", (0.35, 0.08, 0), (0, 0, 70), radius=0.08, height=0.5, segments=6),
                        part("root_1", CYLINDER, "dead_wood", (-0.25, 0.08, 0.25), (60, 0, -40), radius=0.07,
                             height=0.45, segments=6)])


def coloured_rock(name, scale, main, side):
    r = flatten_rock(rock(name, scale))
    r["children"][0]["components"][0]["fields"]["material"] = main
    for c in r["children"][1:]:
        c["components"][0]["fields"]["material"] = side
    return r


def models(make_models):
    names = ("part", "group", "pine", "rock", "flatten_rock", "BOX", "SPHERE", "CYLINDER", "CONE")
    globals().update({n: getattr(make_models, n) for n in names})
    return {
        "acacia": acacia("acacia", 7.0), "dry_bush": bush("dry_bush", "dry_grass", 0.8),
        "sandstone_large": coloured_rock("sandstone_large", 2.0, "sandstone", "sandstone_dark"),
        "snowy_pine": snowy_pine("snowy_pine", 10.0), "snow_drift": bush("snow_drift", "snow", 1.2),
        "ice_rock_large": coloured_rock("ice_rock_large", 2.0, "ice", "snow"),
        "dead_tree": dead_tree("dead_tree", 8.0), "reeds": reeds("reeds"), "stump": stump("stump"),
        "marsh_rock_large": coloured_rock("marsh_rock_large", 2.0, "marsh_rock", "rock_dark"),
    }


# Per chapter: the rock model, where rocks stand ([x, z], size), the trees and the small props.
SCENERY = {
    1: {"rock": "rock_large",
        "rocks": [((-9, 22), 2.5), ((11, 26), 3.0), ((-3, 48), 2.0), ((22, 44), 3.5), ((-24, 40), 2.8)],
        "trees": [("tree_spruce", -40, 60, 1.6), ("tree_pine", -55, 30, 1.3), ("tree_spruce", 38, 70, 1.8),
                  ("tree_pine", 55, 35, 1.4), ("tree_spruce", -20, 85, 1.5), ("tree_pine", 15, 95, 1.7),
                  ("tree_spruce", -70, 75, 2.0), ("tree_pine", 70, 90, 1.9)],
        "props": [("rock_small", -14, 16, 1.0), ("rock_small", 17, 14, 1.2), ("rock_small", 30, 52, 1.0)]},
    2: {"rock": "sandstone_large",
        "rocks": [((-12, 24), 3.0), ((14, 30), 2.4), ((0, 52), 3.2), ((26, 40), 2.6), ((-28, 44), 3.4)],
        "trees": [("acacia", -45, 65, 1.4), ("acacia", 50, 40, 1.2), ("acacia", -65, 35, 1.6),
                  ("acacia", 25, 90, 1.5), ("acacia", -25, 100, 1.3)],
        "props": [("dry_bush", -18, 14, 1.0), ("dry_bush", 20, 18, 1.2), ("dry_bush", -36, 26, 1.1),
                  ("dry_bush", 34, 28, 0.9), ("dry_bush", 8, 60, 1.3), ("dry_bush", -10, 70, 1.0)]},
    3: {"rock": "ice_rock_large",
        "rocks": [((-6, 20), 2.2), ((12, 28), 3.2), ((-18, 46), 2.6), ((20, 50), 2.8), ((-30, 30), 2.4)],
        "trees": [("snowy_pine", -42, 58, 1.5), ("snowy_pine", -58, 34, 1.3), ("snowy_pine", 40, 66, 1.7),
                  ("snowy_pine", 58, 38, 1.4), ("snowy_pine", -18, 88, 1.6), ("snowy_pine", 18, 96, 1.8),
                  ("snowy_pine", -72, 78, 2.0), ("snowy_pine", 72, 88, 1.9), ("snowy_pine", 0, 110, 2.1)],
        "props": [("snow_drift", -16, 12, 1.0), ("snow_drift", 22, 16, 1.3), ("snow_drift", 34, 40, 1.1),
                  ("snow_drift", -36, 52, 1.2)]},
    4: {"rock": "marsh_rock_large",
        "rocks": [((-10, 24), 2.6), ((9, 22), 2.2), ((4, 46), 3.0), ((24, 38), 3.2), ((-22, 42), 3.0)],
        "trees": [("dead_tree", -38, 56, 1.4), ("dead_tree", -56, 28, 1.2), ("dead_tree", 40, 62, 1.6),
                  ("dead_tree", 54, 30, 1.3), ("dead_tree", -16, 84, 1.5), ("dead_tree", 20, 92, 1.7)],
        "props": [("reeds", -14, 14, 1.0), ("reeds", 16, 12, 1.1), ("reeds", -30, 22, 1.2), ("reeds", 30, 26, 1.0),
                  ("stump", -6, 34, 1.0), ("stump", 18, 56, 1.2), ("reeds", -40, 40, 1.3), ("reeds", 42, 46, 1.1)]},
}


def environment_children(chapter, cover_layer):
    """The rocks (cover, with colliders), trees and props of one chapter's ground."""
    s = SCENERY[chapter]
    rocks = [{"name": f"rock_{i}", "position": [x, size / 2, z], "layer": cover_layer,
              "components": [{"type": "BoxCollider", "fields": {"size": [size, size, size]}}],
              "children": [{"template": f"models/{s['rock']}", "name": "model", "position": [0, -size / 2, 0],
                            "scale": [size / 2, size / 2, size / 2]}]}
             for i, ((x, z), size) in enumerate(s["rocks"])]
    trees = [{"template": f"models/{m}", "name": f"tree_{i}", "position": [x, 0, z], "scale": [k, k, k]}
             for i, (m, x, z, k) in enumerate(s["trees"])]
    props = [{"template": f"models/{m}", "name": f"prop_{i}", "position": [x, 0, z], "scale": [k, k, k]}
             for i, (m, x, z, k) in enumerate(s["props"])]
    return rocks + trees + props
