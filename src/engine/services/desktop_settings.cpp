/*
 * Reads and writes the desk settings; the entries table gives each one its key, fallback and kind.
 * A read takes the run's override first, then the stored value, then the fallback. Saves and
 * overrides both pass through one helper that brings the value into range, so an override is
 * returned without another check.
 */
#include "engine/services/desktop_settings.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/services/pref_store.h"

namespace fh {

float DesktopSettings::value(DesktopSetting s) const {
    const auto i = static_cast<std::size_t>(s);
    if (overrides_[i]) return *overrides_[i];
    const Entry& e = entries[i];
    const PrefStore& prefs = world().system<PrefStore>();
    if (!prefs.has_key(e.key)) return e.fallback;
    if (e.flag) return prefs.get_int(e.key) != 0 ? 1.f : 0.f;
    // The clamp keeps a stored choice usable as an index: a stored 9 reads as 5, the last of six
    // frame caps.
    if (e.choices > 0) return static_cast<float>(std::clamp(prefs.get_int(e.key), 0, e.choices - 1));
    return std::clamp(prefs.get_float(e.key, e.fallback), 0.f, 1.f);
}

namespace {
float settle(const DesktopSettings::Entry& e, float value) {
    if (e.flag) return value >= 0.5f ? 1.f : 0.f;
    // Rounds to the nearest choice, so 2.6 becomes 3.
    if (e.choices > 0) return std::clamp(std::round(value), 0.f, static_cast<float>(e.choices - 1));
    return std::clamp(value, 0.f, 1.f);
}
}  // namespace

int DesktopSettings::frame_cap() const {
    return frame_caps[static_cast<std::size_t>(value(DesktopSetting::FrameCap))];
}

int DesktopSettings::frame_cap_choice(int cap) {
    for (std::size_t i = 0; i < frame_caps.size(); ++i)
        if (frame_caps[i] == cap) return static_cast<int>(i);
    // An unlisted cap, such as 75, becomes the display's own rate.
    return 0;
}

void DesktopSettings::set(DesktopSetting s, float value) {
    const auto i = static_cast<std::size_t>(s);
    // Without this, value() would go on returning the override instead of the saved choice.
    overrides_[i].reset();
    const Entry& e = entries[i];
    PrefStore& prefs = world().system<PrefStore>();
    if (e.flag || e.choices > 0)
        prefs.set_int(e.key, static_cast<int>(settle(e, value)));
    else
        prefs.set_float(e.key, settle(e, value));
}

void DesktopSettings::override_for_run(DesktopSetting s, float value) {
    overrides_[static_cast<std::size_t>(s)] = settle(entry(s), value);
}

// Each quarter of the range doubles the gain: 0.75 gives exp2(1) = 2.
float DesktopSettings::gain(float sensitivity) { return std::exp2((std::clamp(sensitivity, 0.f, 1.f) - 0.5f) * 4.f); }

}  // namespace fh
