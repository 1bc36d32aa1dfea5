/*
 * Checks how a desktop setting gets its value: an override for the run wins over the saved
 * preference, and a saved preference wins over the default. Changing a setting through the
 * settings system ends its override and writes the preference. The steps of the first test build
 * on one another, so their order matters.
 */
#include "engine/services/desktop_settings.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/services/pref_store.h"

namespace fh {
namespace {

TEST(DesktopSettings, SavedChoicesStandUnlessARunOverridesThemUntilThePlayerChangesThem) {
    World w;
    PrefStore& prefs = w.system<PrefStore>();
    DesktopSettings& s = w.system<DesktopSettings>();
    // A fresh profile: the usual sensitivity, pause on focus loss, nothing else.
    EXPECT_FLOAT_EQ(s.value(DesktopSetting::LookSensitivity), 0.5f);
    EXPECT_TRUE(s.on(DesktopSetting::PauseOnFocusLoss));
    EXPECT_FALSE(s.on(DesktopSetting::Captions));

    // Written straight to the store after the setting was already read, so a value remembered from
    // the first read would fail here.
    prefs.set_float("sen_value", 0.8f);
    prefs.set_int("captions", 1);
    EXPECT_FLOAT_EQ(s.value(DesktopSetting::LookSensitivity), 0.8f);
    EXPECT_TRUE(s.on(DesktopSetting::Captions));

    s.override_for_run(DesktopSetting::LookSensitivity, 0.2f);
    s.override_for_run(DesktopSetting::FullScreen, 1);
    EXPECT_FLOAT_EQ(s.value(DesktopSetting::LookSensitivity), 0.2f);
    EXPECT_TRUE(s.on(DesktopSetting::FullScreen));
    EXPECT_FLOAT_EQ(prefs.get_float("sen_value"), 0.8f);  // not saved
    EXPECT_FALSE(prefs.has_key("full_screen"));

    s.toggle(DesktopSetting::FullScreen);  // the player's own choice ends the override
    EXPECT_FALSE(s.on(DesktopSetting::FullScreen));
    // The default of -1 tells a saved 0 from a key that was not written.
    EXPECT_EQ(prefs.get_int("full_screen", -1), 0);
    s.set(DesktopSetting::ScopeSensitivity, 7);
    EXPECT_FLOAT_EQ(prefs.get_float("scope_sen_value"), 1.f);
    prefs.set_float("sen_value", -3);  // a damaged value reads inside the range
    // The 0.2 override is still in force here; the set has to end it as well as raise -3 to 0, or
    // 0.2 would be read.
    s.set(DesktopSetting::LookSensitivity, prefs.get_float("sen_value"));
    EXPECT_FLOAT_EQ(s.value(DesktopSetting::LookSensitivity), 0.f);
}

TEST(DesktopSettings, SensitivityGainIsOneInTheMiddleAndFourfoldAtEitherEnd) {
    // The three points are even by ratio: half the range up multiplies by four, half the range
    // down divides by four.
    EXPECT_FLOAT_EQ(DesktopSettings::gain(0.5f), 1.f);
    EXPECT_FLOAT_EQ(DesktopSettings::gain(1.f), 4.f);
    EXPECT_FLOAT_EQ(DesktopSettings::gain(0.f), 0.25f);
}

}  // namespace
}  // namespace fh
