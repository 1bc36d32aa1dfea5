/*
 * Prints one stored number into a text, chosen by type. awake loads the coin and consumable
 * counts, and show then re-reads just the value its type names, so later changes in the store
 * appear at the next show. The star total is not stored as a number: it is summed from the digits
 * of three stored strings.
 */
#include "menus/show_values.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/services/pref_store.h"
#include "engine/ui/text.h"
#include "level/game_names.h"

namespace fh {
namespace {
// One character per level; levels 1..30 of each string count.
constexpr std::size_t first_star = 1, last_star = 30;
}  // namespace

void show_values::bind(Binding<show_values>& b) {
    b.field("type", &show_values::type).field("text", &show_values::text);
    b.op<&show_values::show>(op::show).op<&show_values::cal_stars>("cal_stars");
}

void show_values::awake() {
    const PrefStore& prefs = world().system<PrefStore>();
    coins_count = prefs.get_int(key::total_coins);
    medic = prefs.get_int(key::medic_pack_count);
    airstrike = prefs.get_int(key::air_strike_count);
    rocket = prefs.get_int(key::rocket_count);
    show();
}

std::optional<int> show_values::star_total(const std::string& s1, const std::string& s2, const std::string& s3) {
    int total = 0;
    for (const std::string* s : {&s1, &s2, &s3}) {
        // The loop reads up to index 30, so 31 characters are needed; one short string voids the
        // total of all three.
        if (s->size() <= last_star) return std::nullopt;
        for (std::size_t i = first_star; i <= last_star; ++i) {
            const char c = (*s)[i];
            // A digit adds its value and another character takes one off: '3', '0' and 'x'
            // together give 3 + 0 - 1 = 2.
            total += c >= '0' && c <= '9' ? c - '0' : -1;
        }
    }
    return total;
}

void show_values::cal_stars() { count_stars(); }

// A string too short to count leaves the total, and the display, as they were.
bool show_values::count_stars() {
    const PrefStore& prefs = world().system<PrefStore>();
    const auto total =
        star_total(prefs.get_string(key::stars_value(1)), prefs.get_string(key::stars_value(2)),
                   prefs.get_string(key::stars_value(3)));
    // Written just on success; cal_stars ends here without printing, while show prints the result.
    if (total) total_str = *total;
    return total.has_value();
}

void show_values::show() {
    const PrefStore& prefs = world().system<PrefStore>();
    switch (type) {
        // Assigning inside the call keeps the member equal to the number on screen.
        case value_type::coins: print(coins_count = prefs.get_int(key::total_coins)); break;
        case value_type::stars:
            if (count_stars()) print(total_str);
            break;
        case value_type::medic: print(medic = prefs.get_int(key::medic_pack_count)); break;
        case value_type::airstrike: print(airstrike = prefs.get_int(key::air_strike_count)); break;
        case value_type::rocket: print(rocket = prefs.get_int(key::rocket_count)); break;
        // A type outside the five values leaves the text unchanged.
        default: log_line("select your type");
    }
}

void show_values::print(int value) {
    if (Text* t = text.get()) t->set_text(std::to_string(value));
}

FH_REGISTER_COMPONENT(show_values);

}  // namespace fh
