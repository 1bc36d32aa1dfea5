"""Swifter kin of the hunting levels' creatures, for the later chapters: the same creature with
a quicker walk and a quicker charge. make_scene_data.py writes one beside each creature it
copies and lists them after the creatures in the level builder's templates, so in a layout's
element list 2 is a swift walker and 3 a swift flyer (0 and 1 stay the walker and the flyer).
"""
import copy

# Walking speed range and the bonus a charge adds to it: a swift creature walks 2.6 to 4.0 and
# charges at 7.2 to 8.6, where the others walk 2.0 to 3.5 and charge at 6.0 to 7.5.
SWIFT = {"MyMinSpeed": 2.6, "MyMaxSpeed": 4.0, "SumSpeed": 4.6}

TEMPLATES = ["templates/creatures/lion_swift", "templates/creatures/flyingSkarn_swift"]


def swift(creature):
    """A copy of a creature template that walks and charges faster."""
    out = copy.deepcopy(creature)
    for component in out["components"]:
        if component["type"] == "bird_movement_1":
            component["fields"].update(SWIFT)
    return out
