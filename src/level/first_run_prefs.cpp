/*
 * Seeds the preference store with starting values. The default_ helpers write only when a key is
 * absent, so running the routine again keeps the player's saved progress; one key is set
 * unconditionally.
 */
#include "level/first_run_prefs.h"

#include <string>

#include "engine/services/pref_store.h"
#include "level/game_manager1.h"

namespace fh {
namespace {

void default_int(PrefStore& prefs, const std::string& key, int value) {
    if (!prefs.has_key(key)) prefs.set_int(key, value);
}

void default_float(PrefStore& prefs, const std::string& key, float value) {
    if (!prefs.has_key(key)) prefs.set_float(key, value);
}

void default_string(PrefStore& prefs, const std::string& key, const std::string& value) {
    if (!prefs.has_key(key)) prefs.set_string(key, value);
}

}  // namespace

void set_player_prefs(PrefStore& prefs, const FirstRunDefaults& defaults) {
    for (int n = 1; n <= 5; ++n) default_int(prefs, "level_no_" + std::to_string(n) + "_fail_count", 1);
    // The value is a text of 61 '0' characters, not a number, under each of stars_value1 to
    // stars_value3.
    for (int n = 1; n <= 3; ++n) default_string(prefs, "stars_value" + std::to_string(n), std::string(61, '0'));
    default_int(prefs, "tutorial", 0);
    prefs.set_int("weapons_unlocked_1", 1);  // the one key written on every run
    // The kind leads the key, so "Home" gives Home_ad_count.
    for (const char* kind : {"Admob", "Vanta", "Home", "Reward"}) default_int(prefs, std::string(kind) + "_ad_count", 1);
    default_int(prefs, "level_start_count", 1);
    default_int(prefs, "consent", -1);
    default_string(prefs, "which_country", "");
    default_float(prefs, "fake_loading_time_factor", 6.0f);
    // Whichever caller runs first on an empty store decides this value; the next finds the key
    // present and its own default goes unused.
    default_int(prefs, "total_coins", defaults.total_coins);
    default_float(prefs, "level_end_total_fps", 60.0f);
    default_string(prefs, "which_country", "");
    default_int(prefs, "air_strike_count", 2);
    default_int(prefs, "medic_pack_count", 3);
    default_int(prefs, "yes_no_rate_us", defaults.yes_no_rate_us);
    // Written out rather than through default_float() because the live volume must change together
    // with the stored one. When the key exists, GameManager1::sound_volume is left alone, and the
    // saved value is not loaded into it here. The music block works the same way.
    if (!prefs.has_key("sound_value")) {
        prefs.set_float("sound_value", 0.5f);
        GameManager1::sound_volume = 0.5f;
    }
    if (!prefs.has_key("music_value")) {
        prefs.set_float("music_value", 0.5f);
        GameManager1::music_volume = 0.5f;
    }
    default_int(prefs, "grenade_count", 2);
    default_int(prefs, "tut", 0);
    default_int(prefs, "rate_us_pressed", 0);
    default_float(prefs, "sen_value", 0.5f);
}

}  // namespace fh
