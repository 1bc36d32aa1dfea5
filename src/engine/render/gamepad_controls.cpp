#include "engine/render/gamepad_controls.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/desktop_controls.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace fh {
namespace {

constexpr int press_finger = -105;
constexpr Color focus_tint{1.f, 0.85f, 0.3f, 1.f};

vec2 centre_of(const Button& b) {
    const RectTransform* rt = b.game_object().get_component<RectTransform>();
    return rt ? rt->screen_rect().center() : vec2(0);
}

vec2 dead(vec2 v) { return glm::length(v) < GamepadControls::dead_zone ? vec2(0) : v; }

// The stick or d-pad direction as one of the four, or none.
vec2 step_of(vec2 v) {
    if (glm::length(v) < 0.6f) return vec2(0);
    return std::abs(v.x) > std::abs(v.y) ? vec2(v.x > 0 ? 1 : -1, 0) : vec2(0, v.y > 0 ? 1 : -1);
}

}  // namespace

std::string_view GamepadControls::pad_input(GamepadButton b) {
    switch (b) {
        case GamepadButton::A: return "pad_a";
        case GamepadButton::B: return "pad_b";
        case GamepadButton::X: return "pad_x";
        case GamepadButton::Y: return "pad_y";
        case GamepadButton::Back: return "pad_back";
        case GamepadButton::Start: return "pad_start";
        case GamepadButton::DpadUp: return "pad_dpad_up";
        case GamepadButton::DpadDown: return "pad_dpad_down";
        case GamepadButton::DpadLeft: return "pad_dpad_left";
        case GamepadButton::DpadRight: return "pad_dpad_right";
        case GamepadButton::LeftShoulder: return "pad_left_shoulder";
        case GamepadButton::RightShoulder: return "pad_right_shoulder";
        case GamepadButton::Other: break;
    }
    return "pad_other";
}

bool GamepadControls::in_play() const { return desk_.find_button(DesktopControls::fire_button) != nullptr; }

void GamepadControls::axis(GamepadAxis axis, float value) {
    switch (axis) {
        case GamepadAxis::LeftX: left_.x = value; break;
        case GamepadAxis::LeftY: left_.y = value; break;
        case GamepadAxis::RightX: right_.x = value; break;
        case GamepadAxis::RightY: right_.y = value; break;
        case GamepadAxis::LeftTrigger: trigger(false, value); return;
        case GamepadAxis::RightTrigger: trigger(true, value); return;
    }
    if (in_play()) return;
    // Outside play the left stick steps the highlight, once per push.
    const vec2 step = step_of(left_);
    if (step != stick_held_ && step != vec2(0)) navigate(step);
    stick_held_ = step;
}

// A trigger counts as pressed past half way; the fire trigger holds the fire button as the
// space bar does, the other taps the scope.
void GamepadControls::trigger(bool fire, float value) {
    float& was = triggers_[fire ? 1 : 0];
    const bool down = value > 0.5f, before = was > 0.5f;
    was = value;
    if (down == before) return;
    desk_.pad_button(fire ? "pad_right_trigger" : "pad_left_trigger", down);
}

void GamepadControls::button(GamepadButton b, bool down) {
    // Every button works the action the player bound it to (pause, breath...); outside play
    // the face buttons and the d-pad also move and press the highlight.
    desk_.pad_button(pad_input(b), down);
    if (!down || in_play()) return;
    switch (b) {
        case GamepadButton::A:
            if (Button* f = focused()) press(*f);
            break;
        case GamepadButton::B:
            if (Button* back = back_button()) press(*back);
            break;
        case GamepadButton::DpadUp: navigate({0, 1}); break;
        case GamepadButton::DpadDown: navigate({0, -1}); break;
        case GamepadButton::DpadLeft: navigate({-1, 0}); break;
        case GamepadButton::DpadRight: navigate({1, 0}); break;
        default: break;
    }
}

void GamepadControls::update(float real_dt) {
    if (Button* f = focused(); f && in_play()) focus(nullptr);
    if (in_play()) aim(real_dt);
    else stop_aiming();
    if (reveal_) step_reveal();
}

void GamepadControls::aim(float real_dt) {
    vec2 v = dead(right_);
    if (v == vec2(0)) v = dead(left_);
    if (v == vec2(0)) {
        stop_aiming();
        return;
    }
    Input& input = world_.system<Input>();
    if (!aiming_) {
        aim_at_ = free_spot();
        input.touch_down(aim_finger, aim_at_);
        aiming_ = true;
    }
    // Keep the finger on screen: when it nears an edge, lift it and start again in the free spot.
    const Screen& screen = world_.system<Screen>();
    aim_at_ += v * aim_speed * real_dt;
    if (aim_at_.x < 1 || aim_at_.y < 1 || aim_at_.x > screen.width() - 1 || aim_at_.y > screen.height() - 1) {
        stop_aiming();
        return;
    }
    input.touch_move(aim_finger, aim_at_);
}

void GamepadControls::stop_aiming() {
    if (!aiming_) return;
    world_.system<Input>().touch_up(aim_finger, aim_at_);
    aiming_ = false;
}

void GamepadControls::release() {
    stop_aiming();
    for (int b = 0; b <= static_cast<int>(GamepadButton::Other); ++b)
        desk_.pad_button(pad_input(static_cast<GamepadButton>(b)), false);
    desk_.pad_button("pad_left_trigger", false);
    desk_.pad_button("pad_right_trigger", false);
    triggers_[0] = triggers_[1] = 0;
    left_ = right_ = stick_held_ = vec2(0);
    focus(nullptr);
    if (reveal_) world_.system<Input>().touch_up(reveal_finger, reveal_->from);
    reveal_.reset();
}

// A point for the aiming touch to start from that presses nothing: the screen's centre, or the
// first point round it that no button or slider takes.
vec2 GamepadControls::free_spot() const {
    const Screen& screen = world_.system<Screen>();
    const vec2 centre(screen.width() * 0.5f, screen.height() * 0.5f);
    const EventSystem& events = world_.system<EventSystem>();
    for (float r : {0.f, 0.15f, 0.3f})
        for (vec2 d : {vec2(0, 0), vec2(0, 1), vec2(0, -1), vec2(-1, 0), vec2(1, 0)}) {
            const vec2 p = centre + d * r * vec2(screen.width(), screen.height());
            const Graphic* g = events.raycast(p);
            if (!g || !EventSystem::handler_of(*g)) return p;
        }
    return centre;
}

Button* GamepadControls::focused() const {
    Button* b = focus_.get();
    return b && b->is_interactable() ? b : nullptr;
}

void GamepadControls::focus(Button* button) {
    if (Button* old = focus_.get())
        if (Image* img = old->game_object().get_component<Image>()) img->color = focus_was_;
    focus_ = Ref<Button>(button);
    if (!button) return;
    if (Image* img = button->game_object().get_component<Image>()) {
        focus_was_ = img->color;
        img->color = focus_tint;
    }
}

// The nearest pressable button in the direction, favouring those straight ahead; with nothing
// highlighted yet, the one nearest the middle of the screen.
void GamepadControls::navigate(vec2 direction) {
    const Screen& screen = world_.system<Screen>();
    Button* from = focused();
    const vec2 origin = from ? centre_of(*from) : vec2(screen.width() * 0.5f, screen.height() * 0.5f);
    Button* best = nullptr;
    float best_score = std::numeric_limits<float>::max();
    for (Button* b : world_.find_objects_of_type<Button>()) {
        if (b == from || !b->is_interactable() || !b->game_object().get_component<RectTransform>()) continue;
        const vec2 d = centre_of(*b) - origin;
        const float ahead = from ? glm::dot(d, direction) : 1;
        if (ahead <= 0) continue;
        const float aside = from ? std::abs(d.x * direction.y - d.y * direction.x) : 0;
        const float score = from ? ahead + 2 * aside : glm::length(d);
        if (score < best_score) best_score = score, best = b;
    }
    if (!best) return;
    focus(best);
    reveal(*best);
}

// A drag along the button's row from the side it lies beyond, far enough to bring it to the
// middle but never off the screen; a row that does not scroll ignores it, and a strip that
// does holds its buttons while it is dragged, so nothing is pressed.
void GamepadControls::reveal(const Button& button) {
    const Screen& screen = world_.system<Screen>();
    const auto width = static_cast<float>(screen.width());
    const vec2 at = centre_of(button);
    if (at.x >= 0 && at.x <= width) return;
    const float from_x = at.x > width ? width * 0.9f : width * 0.1f;
    const float by_x = std::clamp(width * 0.5f - at.x, 1 - from_x, width - 1 - from_x);
    reveal_ = Drag{{from_x, at.y}, {by_x, 0}, 0};
}

void GamepadControls::step_reveal() {
    Input& input = world_.system<Input>();
    Drag& d = *reveal_;
    if (d.frame == 0) input.touch_down(reveal_finger, d.from);
    else if (d.frame <= reveal_moves)
        input.touch_move(reveal_finger, d.from + d.by * (static_cast<float>(d.frame) / reveal_moves));
    else {
        input.touch_up(reveal_finger, d.from + d.by);
        reveal_.reset();
        return;
    }
    ++d.frame;
}

void GamepadControls::press(Button& button) {
    // A touch down and up at its centre, so the game sees what a finger does.
    const vec2 at = centre_of(button);
    Input& input = world_.system<Input>();
    input.touch_down(press_finger, at);
    input.touch_up(press_finger, at);
}

Button* GamepadControls::back_button() const {
    for (Button* b : world_.find_objects_of_type<Button>()) {
        const std::string_view name = b->game_object().name();
        const bool back = name.starts_with("back") || name.find("_back") != std::string_view::npos ||
                          name.find("close") != std::string_view::npos;
        if (back && b->is_interactable()) return b;
    }
    return nullptr;
}

}  // namespace fh
