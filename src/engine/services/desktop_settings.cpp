/*
 * Resolves each setting from three layers: the override for this run, then the stored preference,
 * then the table's fallback. The enum value indexes both the table and the overrides, so their
 * order must match.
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
    return std::clamp(prefs.get_float(e.key, e.fallback), 0.f, 1.f);
}

void DesktopSettings::set(DesktopSetting s, float value) {
    const auto i = static_cast<std::size_t>(s);
    // Cleared first, since value() would otherwise keep returning the override and hide the saved
    // choice.
    overrides_[i].reset();
    const Entry& e = entries[i];
    PrefStore& prefs = world().system<PrefStore>();
    if (e.flag)
        prefs.set_int(e.key, value >= 0.5f ? 1 : 0);
    else
        prefs.set_float(e.key, std::clamp(value, 0.f, 1.f));
}

void DesktopSettings::override_for_run(DesktopSetting s, float value) {
    overrides_[static_cast<std::size_t>(s)] = entry(s).flag ? (value >= 0.5f ? 1.f : 0.f) : std::clamp(value, 0.f, 1.f);
}

// Exponential, so equal steps multiply the gain equally: 0.75 gives 2 to the power 1, which is 2.
float DesktopSettings::gain(float sensitivity) { return std::exp2((std::clamp(sensitivity, 0.f, 1.f) - 0.5f) * 4.f); }

}  // namespace fh
