/*
 * Opens an SDL window with an OpenGL context and turns SDL's event queue into calls on a
 * WindowEvents listener. Opening sets the input hints, starts video, creates the window and
 * context and loads the GL functions, in that order, since each stage rests on the one before.
 * After that the owner pumps events and swaps buffers. Positions reach the listener in drawable
 * pixels with y growing upwards, whether they came from a mouse or a finger. The capture flag
 * decides whether mouse motion is reported as a position or as a relative movement.
 */
#include "engine/render/window.h"

#include <optional>
#include <vector>

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "engine/render/gl_api.h"

namespace fh {

// Owns the SDL objects. It is created only once video has started, so its destructor can balance
// that start even when opening fails halfway and some pointers are still null.
struct Window::State {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // True only if the controller subsystem started, so that it is stopped only in that case.
    bool controllers = false;
    bool captured = false;
    // Opened controllers, closed when they are unplugged or when the window goes away.
    std::vector<SDL_GameController*> pads;

    ~State() {
        // Teardown runs against the order of creation: pads close before their subsystem stops,
        // the context goes before its window, and video stops last.
        for (SDL_GameController* pad : pads) SDL_GameControllerClose(pad);
        if (controllers) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // Mouse and window coordinates are in points; the game works in drawable pixels, y up.
    vec2 to_pixels(float x, float y) const {
        int w = 0, h = 0, pw = 0, ph = 0;
        SDL_GetWindowSize(window, &w, &h);
        SDL_GL_GetDrawableSize(window, &pw, &ph);
        // Pixels per point on each axis, 1 when the window reports no size. With an 800x600 window
        // and a 1600x1200 drawable, the point (100, 50) becomes (200, 1200 - 100) = (200, 1100).
        const float sx = w > 0 ? float(pw) / float(w) : 1.f, sy = h > 0 ? float(ph) / float(h) : 1.f;
        return {x * sx, float(ph) - y * sy};
    }
    // Finger positions arrive as fractions of the window with y downwards: (0.25, 0.25) on a
    // 1600x1200 drawable becomes (400, 900).
    vec2 normalised_to_pixels(float x, float y) const {
        int pw = 0, ph = 0;
        SDL_GL_GetDrawableSize(window, &pw, &ph);
        return {x * float(pw), float(ph) - y * float(ph)};
    }
};

namespace {

// Key names are SDL's own in lower case with underscores for spaces, so "Left Shift" becomes
// "left_shift". A key SDL has no name for gives an empty string.
std::string key_name(SDL_Keycode key) {
    std::string name = SDL_GetKeyName(key);
    // tolower is undefined for negative values, hence the cast to unsigned char before the call.
    for (char& c : name) c = c == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// An axis outside these six gives nullopt, and the event pump then drops the motion.
std::optional<GamepadAxis> pad_axis(Uint8 axis) {
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: return GamepadAxis::LeftX;
        case SDL_CONTROLLER_AXIS_LEFTY: return GamepadAxis::LeftY;
        case SDL_CONTROLLER_AXIS_RIGHTX: return GamepadAxis::RightX;
        case SDL_CONTROLLER_AXIS_RIGHTY: return GamepadAxis::RightY;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return GamepadAxis::LeftTrigger;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return GamepadAxis::RightTrigger;
        default: return std::nullopt;
    }
}

// Unlike an unknown axis, an unlisted button is still reported, as Other.
GamepadButton pad_button(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return GamepadButton::A;
        case SDL_CONTROLLER_BUTTON_B: return GamepadButton::B;
        case SDL_CONTROLLER_BUTTON_X: return GamepadButton::X;
        case SDL_CONTROLLER_BUTTON_Y: return GamepadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK: return GamepadButton::Back;
        case SDL_CONTROLLER_BUTTON_START: return GamepadButton::Start;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return GamepadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return GamepadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return GamepadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return GamepadButton::DpadRight;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return GamepadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return GamepadButton::RightShoulder;
        default: return GamepadButton::Other;
    }
}

// SDL's stick y grows downwards; the game's grows up, as its screen does.
float pad_value(GamepadAxis axis, Sint16 raw) {
    // The raw range is lopsided: -32768 / 32767 falls just below -1, so it is clamped. On a
    // stick's y axis that raw value then comes out as +1, fully up.
    const float v = std::max(-1.f, float(raw) / 32767.f);
    return axis == GamepadAxis::LeftY || axis == GamepadAxis::RightY ? -v : v;
}

}  // namespace

// Returns true on success; `why` is written only on failure.
bool open_in_system_browser(const std::string& url, std::string& why) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    why = SDL_GetError();
    return false;
}

bool copy_to_system_clipboard(const std::string& text, std::string& why) {
    if (SDL_SetClipboardText(text.c_str()) == 0) return true;
    why = SDL_GetError();
    return false;
}

// Returns null on failure, with the reason in `error` if the caller passed one. Any State built by
// then is destroyed on the way out, which releases whatever had been created. The reason is copied
// into a string before that cleanup makes further SDL calls.
std::unique_ptr<Window> Window::open(const WindowOptions& options, std::string* error) {
    auto fail = [&](std::string why) -> std::unique_ptr<Window> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    // Gestures are handled once each: no mouse made up from fingers, no fingers from the mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // A captured mouse reports raw device counts: no warping to the centre, no speed scale
    // and none of the system's pointer acceleration.
    SDL_SetHint(SDL_HINT_MOUSE_RELATIVE_MODE_WARP, "0");
    SDL_SetHint(SDL_HINT_MOUSE_RELATIVE_SPEED_SCALE, "1");
    SDL_SetHint("SDL_MOUSE_RELATIVE_SYSTEM_SCALE", "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(std::string("no display: ") + SDL_GetError());
    auto state = std::make_unique<State>();
    // Controllers are optional: without the subsystem the game plays with mouse and keys.
    state->controllers = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;

#ifdef __EMSCRIPTEN__
    // In a browser: WebGL 2, which is OpenGL ES 3.0.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    // The context attributes have to be set before the window is created, because SDL picks the
    // window's pixel format from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // High-DPI drawables can hold more pixels than the window has points, which is why sizes and
    // positions are converted elsewhere in this class.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    state->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     std::max(options.width, 1), std::max(options.height, 1), flags);
    if (!state->window) return fail(std::string("cannot open a window: ") + SDL_GetError());
    state->context = SDL_GL_CreateContext(state->window);
    if (!state->context) return fail(std::string("no OpenGL 3.3 core context: ") + SDL_GetError());
    const char* missing = nullptr;
    // Loading needs a current context, which SDL_GL_CreateContext has just made. On failure
    // `missing` supplies the name for the message.
    if (!gl::load(&missing)) return fail(std::string("OpenGL lacks ") + missing);
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    return std::unique_ptr<Window>(new Window(std::move(state)));
}

Window::Window(std::unique_ptr<State> state) : state_(std::move(state)) {}
// Defaulted here rather than in the header, because unique_ptr needs the complete State to delete
// it.
Window::~Window() = default;

int Window::drawable_width() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(state_->window, &w, &h);
    return w;
}

int Window::drawable_height() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(state_->window, &w, &h);
    return h;
}

// Drawable pixels per window point, measured on the width: 1600 pixels over 800 points gives 2. A
// window of zero width gives 1.
float Window::pixel_ratio() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(state_->window, &w, &h);
    return w > 0 ? float(drawable_width()) / float(w) : 1.f;
}

// Diagonal dots per inch of the display the window is on, or 160 when SDL cannot tell or reports
// nothing above zero.
float Window::dpi() const {
    float ddpi = 0;
    const int display = SDL_GetWindowDisplayIndex(state_->window);
    if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) return ddpi;
    return 160;
}

// Empties the event queue and returns without waiting for more. The listener is called in the
// order the events were queued.
void Window::pump(WindowEvents& events) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: events.on_quit(); break;
            case SDL_WINDOWEVENT:
                // The size is read back in drawable pixels, as the event itself carries it in
                // points.
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    events.on_resize(drawable_width(), drawable_height());
                else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                    events.on_focus(true);
                else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                    events.on_focus(false);
                break;
            case SDL_CONTROLLERDEVICEADDED:
                // In an added event `which` is a device index, good only for opening; in a removed
                // event it is an instance id. That is why removal compares the ids of the open
                // pads instead of a stored index. A pad that fails to open is not kept.
                if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) state_->pads.push_back(pad);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                std::erase_if(state_->pads, [&](SDL_GameController* pad) {
                    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) != e.cdevice.which) return false;
                    SDL_GameControllerClose(pad);
                    return true;
                });
                // The listener is not told which pad left, and axis and button calls name no pad
                // either, so several controllers act as one.
                events.on_gamepad_removed();
                break;
            case SDL_CONTROLLERAXISMOTION:
                if (auto axis = pad_axis(e.caxis.axis)) events.on_gamepad_axis(*axis, pad_value(*axis, e.caxis.value));
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                events.on_gamepad_button(pad_button(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // Auto-repeat is dropped, so holding a key gives one press and one release.
                if (!e.key.repeat) events.on_key(key_name(e.key.keysym.sym), e.type == SDL_KEYDOWN);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                // While captured, the raw movement is passed on unscaled, with y negated so that
                // up is positive; otherwise the pointer's position is converted to pixels.
                if (state_->captured)
                    events.on_mouse_motion(vec2(float(e.motion.xrel), -float(e.motion.yrel)));
                else
                    events.on_mouse_move(state_->to_pixels(float(e.motion.x), float(e.motion.y)));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                // Left, right and middle map to 0, 1 and 2, so right comes before middle, unlike
                // SDL's own numbering. Other buttons become -1 and are not reported.
                const int button = e.button.button == SDL_BUTTON_LEFT    ? 0
                                   : e.button.button == SDL_BUTTON_RIGHT ? 1
                                   : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                          : -1;
                if (button >= 0)
                    events.on_mouse_button(button, e.type == SDL_MOUSEBUTTONDOWN,
                                           state_->to_pixels(float(e.button.x), float(e.button.y)));
                break;
            }
            case SDL_MOUSEWHEEL:
                if (e.wheel.which != SDL_TOUCH_MOUSEID) events.on_mouse_wheel(e.wheel.preciseY);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Fingers synthesised from the mouse are skipped here, as mouse events synthesised
                // from touch are above, so one gesture is not handled twice.
                if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
                const vec2 p = state_->normalised_to_pixels(e.tfinger.x, e.tfinger.y);
                // The id stays the same from down to up, so the listener can follow several
                // fingers at once.
                const auto finger = static_cast<long long>(e.tfinger.fingerId);
                if (e.type == SDL_FINGERDOWN)
                    events.on_touch_down(finger, p);
                else if (e.type == SDL_FINGERMOTION)
                    events.on_touch_move(finger, p);
                else
                    events.on_touch_up(finger, p);
                break;
            }
            default: break;
        }
    }
}

void Window::swap() { SDL_GL_SwapWindow(state_->window); }

void Window::set_title(std::string_view title) { SDL_SetWindowTitle(state_->window, std::string(title).c_str()); }

void Window::set_mouse_captured(bool on) {
    // Repeating the current state does nothing; in particular, a second release does not move the
    // pointer to the centre again.
    if (on == state_->captured) return;
    state_->captured = on;
    // Without relative mode (some remote displays) the motion still arrives, only not raw.
    SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE);
    if (!on) {
        // The pointer comes back at the centre, where the crosshair was.
        int w = 0, h = 0;
        // The warp takes window points, so the window's size is used here and not the drawable's.
        SDL_GetWindowSize(state_->window, &w, &h);
        SDL_WarpMouseInWindow(state_->window, w / 2, h / 2);
    }
}

bool Window::mouse_captured() const { return state_->captured; }

// Acts on the current GL context, so this window's context must be current on the calling thread.
void Window::set_vsync(bool on) { SDL_GL_SetSwapInterval(on ? 1 : 0); }

// Refresh rate in hertz of the display the window is on; 0 means unknown, either because the query
// failed or because SDL reports it so.
int Window::refresh_rate() const {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(state_->window);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate;
}

// Uses a borderless window at the desktop's resolution, so the display mode is left unchanged.
void Window::set_fullscreen(bool on) { SDL_SetWindowFullscreen(state_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0); }

}  // namespace fh
