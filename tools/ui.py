"""The building blocks every scene generator writes its canvases with: rect transforms,
images, texts (tied to their string key when the English text has one), bindings, buttons,
panels and labels, and `write`, which puts a scene or template under data/.

    from ui import button, call, image, label, panel, rect, text, write

A leaf: it imports no other generator but the string-key look-up and the audio followers,
which import none, so every generator can import it at the top.
"""
import json
import pathlib

import locale_keys
import scene_audio

ROOT = pathlib.Path(__file__).resolve().parent.parent
REF_W, REF_H = 1280, 720  # every canvas's reference resolution


def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5), stretch=False):
    if stretch:
        return {"type": "RectTransform", "fields": {"anchor_min": [0, 0], "anchor_max": [1, 1],
                                                     "pivot": [0.5, 0.5], "anchored_position": [0, 0],
                                                     "size_delta": [0, 0]}}
    return {"type": "RectTransform", "fields": {"anchor_min": list(anchor), "anchor_max": list(anchor),
                                                 "pivot": list(pivot), "anchored_position": list(pos),
                                                 "size_delta": list(size)}}


def image(color=(1, 1, 1, 1), sprite="", filled=None, raycast=True, fill=1.0):
    fields = {"color": list(color), "sprite": sprite, "raycast_target": raycast}
    if filled is not None:
        fields.update({"image_type": 3, "fill_method": filled, "fill_amount": fill})
    return {"type": "Image", "fields": fields}


def text(value="", size=28, color=(1, 1, 1, 1), align=4):
    fields = {"text": value, "font_size": size, "color": list(color), "alignment": align, "raycast_target": False}
    fields.update(locale_keys.fields_for(value))
    return {"type": "Text", "fields": fields}


def call(target, operation, component="", arg=None):
    b = {"target": target, "operation": operation, "component": component}
    if isinstance(arg, bool):
        b.update({"argument": "Bool", "bool_argument": arg})
    elif isinstance(arg, int):
        b.update({"argument": "Int", "int_argument": arg})
    elif isinstance(arg, str):
        b.update({"argument": "String", "string_argument": arg})
    return b


def button(name, label, anchor, pos, size, calls, color=(0.15, 0.18, 0.16, 0.85), extra=(), font=26):
    return {"name": name, "components": [rect(anchor, pos, size), image(color),
                                         {"type": "Button", "fields": {"on_click": calls}}, *extra],
            "children": [{"name": "label", "components": [rect(stretch=True), text(label, font)]}]}


def panel(name, active=False, children=(), color=(0, 0, 0, 0.55), components=()):
    return {"name": name, "active": active,
            "components": [rect(stretch=True), image(color), *components], "children": list(children)}


def label(name, value, anchor, pos, size=(300, 48), font=28, color=(1, 1, 1, 1), align=4, active=True):
    o = {"name": name, "components": [rect(anchor, pos, size), text(value, font, color, align)]}
    if not active:
        o["active"] = False
    return o


def write(rel, doc):
    path = ROOT / "data" / rel
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(json.dumps(scene_audio.with_volume_followers(doc), indent=1) + "\n")
    return rel


BACKING = (0, 0, 0, 0.55)  # behind a HUD number: it reads on snow as on grass


def backing(name, anchor, pos, size, color=BACKING):
    """A dark plate behind a HUD number and its icon; it takes no touch."""
    return {"name": name, "components": [rect(anchor, pos, size), image(color, raycast=False)]}


def icon(name, sprite, anchor, pos, size=(32, 32), color=(1, 1, 1, 1)):
    """A small drawn sprite (a heart, a coin, a star...) beside the number it names."""
    return {"name": name, "components": [rect(anchor, pos, size), image(color, sprite, raycast=False)]}
