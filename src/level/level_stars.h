#pragma once
// The stars a won level earns and where the profile keeps them. A win earns one to three by
// the share of shots that found a target: three at 75 % or more, two at 50 % or more, one
// below. A level keeps its best result. The three "stars_value" strings hold one digit a
// level, 30 levels to a string from position 1 (levels 1..30, 31..60, 61..90), so the
// menu's star total, which sums positions 1..30 of each, counts every level there is.
#include <string>

namespace fh {

class PrefStore;

namespace level_stars {

constexpr int most = 3;
constexpr int levels_per_string = 30;

// 1..3 for a win with `kills` kills and `missed` shots that hit nothing.
int for_win(int kills, int missed);
// Shots on target, 0..100 (100 when no shot was fired).
int accuracy_percent(int kills, int missed);
// The key and position that hold `level`'s stars; an empty key past the last string.
std::string key_of(int level);
int position_of(int level);
int of(const PrefStore& prefs, int level);
// Keeps the better of `stars` and what the level had.
void record(PrefStore& prefs, int level, int stars);

}  // namespace level_stars
}  // namespace fh
