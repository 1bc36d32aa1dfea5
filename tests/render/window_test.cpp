/*
 * Pushes hand-made SDL events into the queue and checks which of them reach the WindowEvents
 * callbacks, and under what names. Recorder turns the callbacks into strings, so one comparison
 * covers content, order and dropped events.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "render_fixture.h"

using namespace fh;

namespace {

struct Recorder : WindowEvents {
    std::vector<std::string> seen;
    void on_key(std::string_view name, bool down) override { seen.push_back(std::string(name) + (down ? " down" : " up")); }
    void on_mouse_button(int button, bool down, vec2) override {
        seen.push_back("mouse " + std::to_string(button) + (down ? " down" : " up"));
    }
    void on_touch_down(long long finger, vec2) override { seen.push_back("finger " + std::to_string(finger) + " down"); }
};

}  // namespace

// Each gesture arrives once: the system's mouse copies of fingers and finger copies of the
// mouse are dropped.
TEST(Window, DropsMadeUpEventsAndNamesKeys) {
    FH_NEED_DISPLAY();
    Window& window = *test::shared_window();
    Recorder flush;
    // Empties the queue first, so that events left from opening the window do not mix with the
    // pushed ones.
    window.pump(flush);

    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = SDL_TOUCH_MOUSEID;
    SDL_PushEvent(&e);
    // SDL_PushEvent copies the event, so it can be reused. A real mouse's right button is reported
    // as button 1.
    e.button.which = 0;
    e.button.button = SDL_BUTTON_RIGHT;
    SDL_PushEvent(&e);
    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.touchId = SDL_MOUSE_TOUCHID;
    f.tfinger.fingerId = 3;
    SDL_PushEvent(&f);
    f.tfinger.touchId = 7;
    f.tfinger.fingerId = 4;
    SDL_PushEvent(&f);
    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    k.key.keysym.sym = SDLK_LCTRL;
    SDL_PushEvent(&k);
    // A repeat from holding the key; the expected list has left_ctrl only once.
    k.key.repeat = 1;
    SDL_PushEvent(&k);

    Recorder r;
    window.pump(r);
    EXPECT_EQ(r.seen, (std::vector<std::string>{"mouse 1 down", "finger 4 down", "left_ctrl down"}));
}
