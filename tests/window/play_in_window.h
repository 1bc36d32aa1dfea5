#pragma once
// Level 1 started in a real window, in play, fed by the window's own event queue: real SDL
// events posted to it take the path a player's mouse, keys and controller take, through the
// window input and the desk controls.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "app/headless_runner.h"
#include "engine/core/process_static.h"
#include "engine/core/world.h"
#include "engine/render/window.h"
#include "engine/render/window_input.h"
#include "level/in_game_gui.h"
#include "window/level_in_window.h"

namespace fh {

inline void post_mouse(Uint32 type, vec2 at, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = static_cast<Sint32>(at.x);
        e.motion.y = static_cast<Sint32>(at.y);
    } else {
        e.button.button = button;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = static_cast<Sint32>(at.x);
        e.button.y = static_cast<Sint32>(at.y);
    }
    SDL_PushEvent(&e);
}

// The motion a captured mouse reports: counts, with SDL's y growing downwards.
inline void post_mouse_motion(int xrel, int yrel) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.xrel = xrel;
    e.motion.yrel = yrel;
    SDL_PushEvent(&e);
}

inline void post_key(SDL_Keycode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
}

inline void post_pad_button(SDL_GameControllerButton button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = static_cast<Uint8>(button);
    e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
}

// Tests share one display and run side by side, so the focus moves between their windows as
// each opens; only the focus changes a test posts itself (window id 0) get through.
inline int only_posted_focus(void*, SDL_Event* e) {
    const bool focus = e->type == SDL_WINDOWEVENT && (e->window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                                                      e->window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
    return !focus || e->window.windowID == 0;
}

// A runtime over a real window, fed by the window's own event queue; `start` opens both with
// the given options (false when no window opens, or, as a failure, when the runtime does not).
class InWindow : public ::testing::Test {
protected:
    bool start(RunnerOptions o, std::string_view name) {
        window = open_test_window();
        if (!window) return false;
        SDL_SetEventFilter(only_posted_focus, nullptr);
        reset_process_statics();
        dir = std::filesystem::temp_directory_path() / (std::string(name) + std::to_string(::getpid()) +
                                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
        if (o.profile_dir.empty()) o.profile_dir = (dir / "profile").string();
        runner = std::make_unique<HeadlessRunner>(o);
        if (!start_in_window(*runner, *window)) {
            ADD_FAILURE() << "the runtime did not start";
            return false;
        }
        input = std::make_unique<WindowInput>(runner->world());
        return true;
    }
    void TearDown() override {
        if (window) window->set_mouse_captured(false);
        SDL_SetEventFilter(nullptr, nullptr);
        input.reset();
        runner.reset();
        reset_process_statics();
        std::filesystem::remove_all(dir);
    }

    World& world() { return runner->world(); }
    void press(SDL_Keycode key) {
        post_key(key, true);
        frames(2);
        post_key(key, false);
        frames(2);
    }
    // A frame as the windowed game runs it: events, the world, then the pointer's capture.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            window->pump(*input);
            runner->frame();
            if (hold_pointer) input->follow_capture(*window);
        }
    }
    // Leaves the pointer free for the rest of the test, as a front end that never holds it.
    void free_pointer() {
        hold_pointer = false;
        window->set_mouse_captured(false);
        input->controls().set_mouse_captured(false);
        frames(2);  // the pointer's return to the centre arrives as motion
    }

    std::unique_ptr<Window> window;
    std::filesystem::path dir;
    std::unique_ptr<HeadlessRunner> runner;
    std::unique_ptr<WindowInput> input;
    bool hold_pointer = true;
};

// Level 1 in play in a real window.
class PlayInWindow : public InWindow {
protected:
    void SetUp() override {
        RunnerOptions o = level_one_in(std::filesystem::temp_directory_path());
        o.profile_dir.clear();
        o.autostart = true;
        if (!start(o, "fh_play_")) GTEST_SKIP() << "no window could be opened";
        input->controls().pause_on_focus_loss = false;  // only the player's own input may pause it
        // The level comes up through the menu's loading panel.
        for (int i = 0; i < 120 && !world().find_with_tag("ingamegui"); ++i) frames(1);
        ASSERT_TRUE(world().find_with_tag("ingamegui"));
        hud = world().find_with_tag("ingamegui")->get_component<InGameGUI>();
        frames(10);
        ASSERT_EQ(hud->Mode, 0) << "playing";
    }

    InGameGUI* hud = nullptr;
};

}  // namespace fh
