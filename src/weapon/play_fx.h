#pragma once
// Menu and HUD click sounds, played on the main camera's audio source.
#include <string>

#include "engine/core/component.h"

namespace fh {

class play_fx : public Component {
public:
    std::string click_sound, locked_sound, back_sound, play_sound, buy_Sound;

    static void bind(Binding<play_fx>& b);

    void play_click_sound() { play(click_sound); }
    void Click() { play(click_sound); }
    void buy_Sound_click() { play(buy_Sound); }
    void play_back_sound() { play(back_sound); }
    void main_play_sound() { play(play_sound); }
    void locked() { play(locked_sound); }

private:
    void play(const std::string& clip);
};

}  // namespace fh
