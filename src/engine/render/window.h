#pragma once
// The game's window: an SDL window with an OpenGL 3.3 core context, resizable and aware of
// high-density displays. Events come out already in the engine's terms: positions in
// drawable pixels from the bottom-left, key names in lower case with '_' for spaces
// ("space", "left_ctrl", "escape", "a").
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/render/gamepad_controls.h"

namespace fh {

struct WindowOptions {
    std::string title = "Fernhollow";
    int width = 1280, height = 720;  // window size in screen points
    bool fullscreen = false;         // desktop-sized borderless fullscreen
    bool hidden = false;             // for tests and offscreen runs
    bool vsync = true;
};

// What the window reports while pumping its events.
class WindowEvents {
public:
    virtual ~WindowEvents() = default;
    virtual void on_quit() {}
    virtual void on_resize(int /*drawable_width*/, int /*drawable_height*/) {}
    virtual void on_focus(bool /*gained*/) {}
    virtual void on_key(std::string_view /*name*/, bool /*down*/) {}
    virtual void on_mouse_move(vec2 /*position*/) {}
    // While the pointer is captured: the mouse's raw motion in counts, x right, y up.
    virtual void on_mouse_motion(vec2 /*counts*/) {}
    // 0 left, 1 right, 2 middle.
    virtual void on_mouse_button(int /*button*/, bool /*down*/, vec2 /*position*/) {}
    virtual void on_mouse_wheel(float /*steps*/) {}
    // A real finger; the window drops the mouse events the system makes up from touches and
    // the touches it makes up from the mouse, so each gesture arrives once.
    virtual void on_touch_down(long long /*finger*/, vec2 /*position*/) {}
    virtual void on_touch_move(long long /*finger*/, vec2 /*position*/) {}
    virtual void on_touch_up(long long /*finger*/, vec2 /*position*/) {}
    // Game controllers (SDL's controller layout): sticks -1..1 with y up, triggers 0..1.
    virtual void on_gamepad_axis(GamepadAxis /*axis*/, float /*value*/) {}
    virtual void on_gamepad_button(GamepadButton /*button*/, bool /*down*/) {}
    virtual void on_gamepad_removed() {}
};

// The desktop's own browser and clipboard, through SDL (never a shell); false with SDL's reason.
bool open_in_system_browser(const std::string& url, std::string& why);
bool copy_to_system_clipboard(const std::string& text, std::string& why);

class Window {
public:
    // Null, with the reason in `error`, when no display or no 3.3 core context is available.
    static std::unique_ptr<Window> open(const WindowOptions& options, std::string* error = nullptr);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    int drawable_width() const;
    int drawable_height() const;
    // Drawable pixels per screen point (2 on a typical high-density display).
    float pixel_ratio() const;
    // Dots per inch of the display the window is on, or 160 when unknown.
    float dpi() const;

    // Delivers every pending event.
    void pump(WindowEvents& events);
    void swap();
    void set_title(std::string_view title);
    void set_fullscreen(bool on);
    // Holds the pointer for looking (hidden, kept in the window, raw motion without the
    // system's acceleration) or lets it go.
    void set_mouse_captured(bool on);
    bool mouse_captured() const;
    // 0 for no vsync, 1 for vsync; the setting the driver accepted.
    void set_vsync(bool on);
    // The display's refresh rate in Hz, or 0 when the system does not say.
    int refresh_rate() const;

private:
    struct State;
    explicit Window(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace fh
