"""The sound side of the generated scenes: the level's announcer and its caption line, the
music player, and the volume follower every audio source carries (so the volume sliders
reach it on the next frame).
"""

ANNOUNCER_PATH = "/interactive_sound"
CAPTION_PATH = "/HUD/caption"


def announcer():
    """The voice player; it tags itself "interactive_sound". The level reads the saved mute
    flags itself (GameManager1), so a level entered straight from the command line obeys them."""
    mans_left = [f"voice_mans_left_{k}" for k in range(1, 7)]
    return {"name": "interactive_sound", "components": [
        {"type": "GameManager1"},
        {"type": "AudioSource", "fields": {"play_on_awake": False}},
        {"type": "interactive_sound_player", "fields": {
            "Death_sound": ["creature_death_1", "creature_death_2", "creature_death_3"],
            "mans_left": mans_left,
            "dont_waste_bullet": ["voice_dont_waste_bullet"],
            "golden_bullet": ["voice_golden_shot_1", "voice_golden_shot_2"],
            "kill_them_all": ["voice_kill_them_all_1", "voice_kill_them_all_2"],
            "mission_accom": ["voice_mission_accomplished_1", "voice_mission_accomplished_2"],
            "you_are_spotted": ["voice_you_are_spotted_1"],
            "generic_mission_fail": ["voice_mission_failed_1"],
            "eagleDeath": "eagle_death", "duckDeath": "duck_death", "pigeonDeath": "pigeon_death",
            "head_shot": "voice_head_shot", "looser": "voice_looser", "open_fire": "voice_open_fire",
            "random_military_sound": "voice_random_military", "request_air_support": "voice_request_air_support",
            "shoot_for_head": "voice_shoot_for_head", "try_again": "voice_try_again",
            "try_some_time": "voice_try_some_time", "under_heavy_fire": "voice_under_heavy_fire",
            "you_are_notgood": "voice_you_are_not_good", "you_not_forjob": "voice_not_for_this_job",
            "generic_vol": 0.3, "caption_text": CAPTION_PATH}},
    ]}


def caption_label(rect, text):
    """The announcer's caption, low in the middle of the screen; shown while a line plays."""
    return {"name": "caption", "active": False,
            "components": [rect((0.5, 0), (0, 120), (1000, 44)), text("", 30, (1, 1, 0.85, 1))]}


def music(clip):
    """A looping music source that starts on its first frame."""
    return [{"type": "AudioSource", "fields": {"clip": clip, "loop": True, "volume": 0.5}},
            {"type": "ingame_music", "fields": {"clip1": clip}}]


def with_volume_followers(node):
    """Gives every object with an audio source its volume follower (music follows the music
    volume, everything else the sound volume)."""
    if isinstance(node, dict):
        components = node.get("components")
        if isinstance(components, list):
            sources = [c for c in components if c.get("type") == "AudioSource"]
            if sources and not any(c.get("type") == "AudioPause" for c in components):
                clip = sources[0].get("fields", {}).get("clip", "")
                components.append({"type": "AudioPause", "fields": {"isMusic": clip.startswith("music_")}})
        for value in node.values():
            with_volume_followers(value)
    elif isinstance(node, list):
        for value in node:
            with_volume_followers(value)
    return node


def menu_lion(spots):
    """The lion behind the main menu: its idle loop roars a quarter of the way through, every
    twelve seconds, through an animation event. `spots` are (panel path, position, rotation):
    while a panel shows, the lion stands at its spot, clear of the panel's labels and buttons;
    the first spot is where it starts. Returns the lion and its spot markers."""
    markers = [{"name": f"menu_lion_spot_{i}", "position": list(pos), "rotation": list(rot)}
               for i, (_, pos, rot) in enumerate(spots)]
    lion = {"name": "menu_lion", "position": list(spots[0][1]), "rotation": list(spots[0][2]),
            "components": [
                {"type": "AudioSource", "fields": {"play_on_awake": False}},
                {"type": "MainMenuLion", "fields": {"RoarSound": "roar_1", "panels": [panel for panel, _, _ in spots],
                                                    "spots": [f"/{m['name']}" for m in markers]}},
                {"type": "LegacyAnimation", "fields": {"clip": "idle", "clips": [
                    {"name": "idle", "length": 12, "loop": True,
                     "events": [{"time": 0.25, "function": "PlayRoarSound"}]}]}}],
            "children": [{"template": "models/walker", "name": "model"}]}
    return [lion, *markers]
