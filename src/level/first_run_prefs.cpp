/*
 * Fills the player's saved settings with defaults, key by key, mostly through three helpers that
 * write only where a key is missing. Running it again therefore keeps saved progress, and a key
 * added later gets its default in an old save too. Default volumes go to both the store and
 * GameManager1.
 */
#include "level/first_run_prefs.h"

#include <string>

#include "engine/services/pref_store.h"
#include "level/game_manager1.h"
#include "level/game_names.h"

namespace fh {
namespace {

void default_int(PrefStore& prefs, std::string_view name, int value) {
    if (!prefs.has_key(name)) prefs.set_int(name, value);
}

void default_float(PrefStore& prefs, std::string_view name, float value) {
    if (!prefs.has_key(name)) prefs.set_float(name, value);
}

void default_string(PrefStore& prefs, std::string_view name, const std::string& value) {
    if (!prefs.has_key(name)) prefs.set_string(name, value);
}

}  // namespace

void set_player_prefs(PrefStore& prefs, const FirstRunDefaults& defaults) {
    for (int n = 1; n <= 5; ++n) default_int(prefs, key::level_fail_count(n), 1);
    // One '0' for each of 61 positions; an existing string is kept whatever its length.
    for (int n = 1; n <= 3; ++n) default_string(prefs, key::stars_value(n), std::string(61, '0'));
    default_int(prefs, key::tutorial, 0);
    prefs.set_int(key::weapons_unlocked_1, 1);  // the one key written on every run
    for (std::string_view count : {key::Admob_ad_count, key::Vanta_ad_count, key::Home_ad_count, key::Reward_ad_count})
        default_int(prefs, count, 1);
    default_int(prefs, key::level_start_count, 1);
    default_int(prefs, key::consent, -1);
    default_string(prefs, key::which_country, "");
    default_float(prefs, key::fake_loading_time_factor, 6.0f);
    // Only a store without the key takes the caller's value, so the first caller to run decides
    // the starting coins.
    default_int(prefs, key::total_coins, defaults.total_coins);
    default_float(prefs, key::level_end_total_fps, 60.0f);
    default_string(prefs, key::which_country, "");
    default_int(prefs, key::air_strike_count, 2);
    default_int(prefs, key::medic_pack_count, 3);
    default_int(prefs, key::yes_no_rate_us, defaults.yes_no_rate_us);
    // The static is set only along with a missing key; a stored volume is not loaded into it here.
    if (!prefs.has_key(key::sound_value)) {
        prefs.set_float(key::sound_value, 0.5f);
        GameManager1::sound_volume = 0.5f;
    }
    if (!prefs.has_key(key::music_value)) {
        prefs.set_float(key::music_value, 0.5f);
        GameManager1::music_volume = 0.5f;
    }
    default_int(prefs, key::grenade_count, 2);
    default_int(prefs, key::tut, 0);
    default_int(prefs, key::rate_us_pressed, 0);
    default_float(prefs, key::sen_value, 0.5f);
}

}  // namespace fh
