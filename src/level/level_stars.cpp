/*
 * Turns a level's kills and misses into a star count and keeps the best count as one digit in a
 * preference string. Reading and writing share the same lookup of key and position, so a level out
 * of range gets an empty key, reads as 0 and is never written.
 */
#include "level/level_stars.h"

#include <algorithm>

#include "engine/services/pref_store.h"
#include "level/game_names.h"

namespace fh::level_stars {

namespace {
constexpr int strings = 3;
constexpr std::size_t string_length = 61;  // as the first run writes them
}  // namespace

int accuracy_percent(int kills, int missed) {
    kills = std::max(kills, 0);
    missed = std::max(missed, 0);
    if (kills + missed == 0) return 100;
    // Whole-number division rounds down: 2 kills and 1 miss give 66, which earns two stars.
    return kills * 100 / (kills + missed);
}

int for_win(int kills, int missed) {
    const int share = accuracy_percent(kills, missed);
    return share >= 75 ? 3 : share >= 50 ? 2 : 1;
}

std::string key_of(int level) {
    if (level < 1 || level > strings * levels_per_string) return {};
    // Level 31 gives (31 - 1) / 30 + 1 = 2, the second string, and position 1 in it.
    return key::stars_value((level - 1) / levels_per_string + 1);
}

int position_of(int level) { return (level - 1) % levels_per_string + 1; }

int of(const PrefStore& prefs, int level) {
    const std::string key = key_of(level);
    if (key.empty()) return 0;
    const std::string s = prefs.get_string(key);
    const auto at = static_cast<std::size_t>(position_of(level));
    if (at >= s.size() || s[at] < '0' || s[at] > '9') return 0;
    return std::min(s[at] - '0', most);
}

void record(PrefStore& prefs, int level, int stars) {
    const std::string key = key_of(level);
    if (key.empty() || stars <= of(prefs, level)) return;
    std::string s = prefs.get_string(key);
    // A missing or short string is filled up with '0' first, so the write below stays inside it.
    if (s.size() < string_length) s.resize(string_length, '0');
    s[static_cast<std::size_t>(position_of(level))] = static_cast<char>('0' + std::clamp(stars, 0, most));
    prefs.set_string(key, s);
}

}  // namespace fh::level_stars
