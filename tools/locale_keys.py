"""String-table keys for the scene generators: a label written in English in a generator is
given the key whose English text it is (data/locales/en.json), so the game shows it in the
player's language. Texts without letters (numbers, signs) need no key.
"""
import json
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
_by_text = None
_reported = set()


def _english():
    global _by_text
    if _by_text is None:
        strings = json.loads((ROOT / "data" / "locales" / "en.json").read_text(encoding="utf-8"))["strings"]
        _by_text = {}
        for key, value in sorted(strings.items()):
            _by_text.setdefault(value, key)
    return _by_text


def languages():
    """(number, code, own name) of every language, numbered from 1 in the order of
    data/locales/languages.json, as the language panel offers them."""
    codes = json.loads((ROOT / "data" / "locales" / "languages.json").read_text(encoding="utf-8"))["languages"]
    return [(i + 1, code, json.loads((ROOT / "data" / "locales" / f"{code}.json").read_text(encoding="utf-8"))["name"])
            for i, code in enumerate(codes)]


def needs_key(value):
    return any(ch.isalpha() for ch in value)


NUMBER = re.compile(r"\d+(?:\.\d+)?")


def fields_for(value):
    """The Text fields that give a label its key: {"key"} for a label a table has as it
    stands, {"key", "args"} for one that a table has with its numbers as "{0}", "{1}"...
    ("Rounds: 5" from "Rounds: {0}"), {} for a label without words."""
    if not needs_key(value):
        return {}
    if value in _english():
        return {"key": _english()[value]}
    numbers = NUMBER.findall(value)
    if numbers:
        counter = iter(range(len(numbers)))
        pattern = NUMBER.sub(lambda m: "{%d}" % next(counter), value)
        if pattern in _english():
            return {"key": _english()[pattern], "args": numbers}
    return {"key": key_for(value)} if key_for(value) else {}


def key_for(value):
    """The key of an English label; "" for a text without words, or (with a warning) for a
    label no table has yet: the locale test then names it."""
    if not needs_key(value):
        return ""
    key = _english().get(value, "")
    if not key and value not in _reported:
        _reported.add(value)
        print(f"no string key has the English text {value!r}: add one to data/locales/*.json", file=sys.stderr)
    return key
