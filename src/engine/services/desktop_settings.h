#pragma once
// The player's desk settings: look and scope sensitivity, inverted vertical look, full screen,
// pause on focus loss, captions for the announcer, smoothing of the mouse look, the picture's
// quality (shadows and anti-aliasing, or neither) and the fraction of the window's size the
// world is drawn at (0.5..1), the frame-rate cap, vsync and
// silence while the window is in the background. They live in the player's store; a
// command-line flag overrides one for the run without saving it, until the player changes
// that setting on the settings panel.
#include <array>
#include <optional>
#include <string_view>

#include "engine/core/world_system.h"

namespace fh {

enum class DesktopSetting {
    LookSensitivity, ScopeSensitivity, InvertLook, FullScreen, PauseOnFocusLoss, Captions, MouseSmoothing, HighQuality,
    RenderScale, FrameCap, VSync, MuteInBackground
};

class DesktopSettings : public WorldSystem {
public:
    struct Entry {
        std::string_view key;
        float fallback;  // a missing key reads as this
        bool flag;       // stored as int 0/1; else a float 0..1
        int choices;     // > 0: one of so many, stored as an int 0..choices-1
    };
    static constexpr std::array<Entry, 12> entries{{
        {"sen_value", 0.5f, false, 0},
        {"scope_sen_value", 0.5f, false, 0},
        {"invert_look", 0, true, 0},
        {"full_screen", 0, true, 0},
        {"pause_on_focus_loss", 1, true, 0},
        {"captions", 0, true, 0},
        {"mouse_smoothing", 0, true, 0},
        {"high_quality", 1, true, 0},
        {"render_scale", 1, false, 0},
        {"frame_cap", 0, false, 6},  // an entry of frame_caps
        {"vsync", 1, true, 0},
        {"mute_in_background", 1, true, 0},  // silent while another window has the focus
    }};
    // The frame-rate caps on offer: the display's own rate, 30, 60, 120, 144, unlimited.
    static constexpr std::array<int, 6> frame_caps{-1, 30, 60, 120, 144, 0};
    // Frames a second at most as the window's loop takes it: < 0 the display's rate, 0 none.
    int frame_cap() const;
    // The entry of frame_caps for a cap given on the command line.
    static int frame_cap_choice(int cap);
    static const Entry& entry(DesktopSetting s) { return entries[static_cast<std::size_t>(s)]; }

    explicit DesktopSettings(World& world) : WorldSystem(world) {}

    // A sensitivity 0..1, a flag as 0 or 1, or a choice as its number.
    float value(DesktopSetting s) const;
    bool on(DesktopSetting s) const { return value(s) >= 0.5f; }
    // Saves the player's choice (clamped to 0..1) and ends a command-line override of it.
    void set(DesktopSetting s, float value);
    void toggle(DesktopSetting s) { set(s, on(s) ? 0.f : 1.f); }
    // For this run only.
    void override_for_run(DesktopSetting s, float value);

    // The drag multiplier for a sensitivity setting: 0.25 at 0, 1 at 0.5, 4 at 1.
    static float gain(float sensitivity);

private:
    std::array<std::optional<float>, entries.size()> overrides_{};
};

}  // namespace fh
