#pragma once
// A button that asks for a rating, or, once the player said they do not like the game, opens
// the publisher's other games instead (and shows their sprite).
#include <string>

#include "engine/core/component.h"

namespace fh {

class Text;
class Image;

class rate_us_check : public Component {
public:
    Ref<Text> text;
    Ref<Image> icon;
    std::string rate_us, more_Games;  // sprites
    static constexpr const char* rate_key = "rate";
    static constexpr const char* more_games_key = "more_games";

    static void bind(Binding<rate_us_check>& b);

    void start() { rebind(); }
    void on_enable() { rebind(); }
    void call_listner();

private:
    void rebind();
};

}  // namespace fh
