#pragma once
// A number on a menu or HUD panel: the coins, the star total, or a consumable count, re-read
// from the store whenever it is shown or something changed it.
#include <optional>
#include <string>

#include "engine/core/component.h"

namespace fh {

class Text;

class show_values : public Component {
public:
    enum class value_type { coins = 0, stars = 1, medic = 2, airstrike = 3, rocket = 4 };

    value_type type = value_type::coins;
    Ref<Text> text;
    int coins_count = 0, medic = 0, airstrike = 0, rocket = 0;
    int total_str = 0;

    static void bind(Binding<show_values>& b);

    void awake();
    void start() { show(); }
    void on_enable() { show(); }

    void show();
    void cal_stars();

    // The star total of the three star strings; nullopt when one is too short to count.
    static std::optional<int> star_total(const std::string& s1, const std::string& s2, const std::string& s3);

private:
    bool count_stars();
    void print(int value);
};

}  // namespace fh
