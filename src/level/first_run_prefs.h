#pragma once
// The first-run routine: writes the default of every saved key that is missing. The start-up
// scene and the main menu both run it; they differ only in two defaults.
namespace fh {

class PrefStore;

struct FirstRunDefaults {
    int total_coins;
    int yes_no_rate_us;

    // The start-up scene: its `default_coins`, and 1 or -1 by `can_show_direct_rate_us`.
    static FirstRunDefaults start_up(int default_coins, bool can_show_direct_rate_us) {
        return {default_coins, can_show_direct_rate_us ? 1 : -1};
    }
    static FirstRunDefaults main_menu() { return {99999, 1}; }
};

void set_player_prefs(PrefStore& prefs, const FirstRunDefaults& defaults);

}  // namespace fh
