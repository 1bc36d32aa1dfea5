// The desk settings as a player meets them in a level: the same drag turns the view further
// with a higher look sensitivity, the other way with inverted vertical look, and a flag on the
// command line changes a setting for one run without saving it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "app/headless_runner.h"
#include "engine/core/game_object.h"
#include "engine/core/process_static.h"
#include "engine/core/world.h"
#include "engine/services/desktop_settings.h"
#include "engine/services/pref_store.h"

namespace fh {
namespace {

namespace fs = std::filesystem;

// Each test gets a folder named by process and test, so tests run side by side do not share
// profiles. Within one test, runs given the same profile name do share saved settings.
class DeskSettings : public ::testing::Test {
protected:
    void SetUp() override {
        // Cleared before and after each test, so that no process-wide state passes from one test
        // to another.
        reset_process_statics();
        dir = fs::temp_directory_path() / ("fh_desk_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream(dir / "drag.txt") << "1.0 drag 60 40 0.5\n";
    }
    void TearDown() override {
        fs::remove_all(dir);
        reset_process_statics();
    }

    // Signed angles in degrees.
    struct Turn {
        float yaw, pitch;
    };
    // Level 1, started, then one drag right and up; how far the view turned from where it stood.
    Turn drag(const std::string& profile, const std::function<void(RunnerOptions&)>& tweak = {}) {
        RunnerOptions o;
        o.headless = true;
        o.quiet = true;
        o.level = 1;
        o.autostart = true;
        o.profile_dir = (dir / profile).string();
        o.script = (dir / "drag.txt").string();
        if (tweak) tweak(o);
        HeadlessRunner runner(o);
        // An EXPECT, since ASSERT macros return without a value and cannot be used in a function
        // that returns one.
        EXPECT_TRUE(runner.start());
        // The drag must fall within the 120 frames between the two readings. A change to the
        // script's timing needs these counts to change with it, or part of the turn is missed.
        for (int i = 0; i < 55; ++i) runner.frame();
        GameObject* player = runner.world().find("/Player");
        const vec3 before = player->transform().euler_angles();
        for (int i = 0; i < 120; ++i) runner.frame();
        const vec3 after = player->transform().euler_angles();
        // Takes the short way round the circle: from 350 to 10 degrees gives 20, not -340.
        const auto delta = [](float a, float b) { return std::remainder(b - a, 360.f); };
        return {delta(before.y, after.y), delta(before.x, after.x)};
    }
    // Writes settings into a profile before the game runs on it. The World ends with this
    // function, so the store that wrote is gone before a runner opens the same profile.
    void saved(const std::string& profile, const std::function<void(PrefStore&)>& write) {
        fs::create_directories(dir / profile);
        World w;
        write(w.add_system<PrefStore>(dir / profile / "prefs.db"));
    }

    fs::path dir;
};

TEST_F(DeskSettings, SensitivityAndInversionShapeTheSameDrag) {
    const Turn usual = drag("usual");
    // The ratios below divide by these, so a drag that barely turned the view would make them
    // meaningless.
    ASSERT_GT(std::abs(usual.yaw), 0.5f);
    ASSERT_GT(std::abs(usual.pitch), 0.2f);

    saved("quick", [](PrefStore& p) { p.set_float("sen_value", 0.75f); });
    const Turn quick = drag("quick");
    // With 0.5 as the usual setting, 0.75 is expected to turn twice as far, and 0.25 in the next
    // test half as far: a doubling for each 0.25.
    EXPECT_NEAR(quick.yaw / usual.yaw, 2.f, 0.3f);

    saved("inverted", [](PrefStore& p) { p.set_int("invert_look", 1); });
    const Turn inverted = drag("inverted");
    EXPECT_NEAR(inverted.yaw, usual.yaw, 0.05f);
    // Opposite, the same size but for the aim's small drift, which inversion leaves alone.
    EXPECT_NEAR(inverted.pitch / -usual.pitch, 1.f, 0.2f);
}

// The order of runs matters, as all share profile "p": a plain one, one with the flag, then a look
// at the store and another plain one to show that nothing stayed behind.
TEST_F(DeskSettings, ACommandLineFlagHoldsForOneRunAndIsNotSaved) {
    const Turn usual = drag("p");
    const Turn slow = drag("p", [](RunnerOptions& o) { o.look_sensitivity = 0.25f; });
    EXPECT_NEAR(slow.yaw / usual.yaw, 0.5f, 0.1f);
    World w;
    EXPECT_FLOAT_EQ(w.add_system<PrefStore>(dir / "p" / "prefs.db").get_float("sen_value"), 0.5f);
    const Turn again = drag("p");
    // Much tighter than the ratio checks, because the same settings should repeat the same drag.
    EXPECT_NEAR(again.yaw, usual.yaw, 0.01f);
}

TEST_F(DeskSettings, PictureQualityIsHighUnlessChosenLowAndTheCommandLineHoldsForOneRun) {
    // An empty optional stands for no flag given, which is different from false: false asks for
    // low quality, empty leaves the choice to the saved setting or the default.
    const auto quality_in = [&](const std::string& profile, std::optional<bool> high) {
        RunnerOptions o;
        o.headless = true;
        o.quiet = true;
        o.scene = "main_menu";
        o.profile_dir = (dir / profile).string();
        o.high_quality = high;
        HeadlessRunner runner(o);
        EXPECT_TRUE(runner.start());
        return runner.world().system<DesktopSettings>().on(DesktopSetting::HighQuality);
    };
    EXPECT_TRUE(quality_in("p", std::nullopt));
    EXPECT_FALSE(quality_in("p", false)) << "--quality low";
    EXPECT_TRUE(quality_in("p", std::nullopt)) << "not saved";
    saved("q", [](PrefStore& s) { s.set_int("high_quality", 0); });
    EXPECT_FALSE(quality_in("q", std::nullopt)) << "the saved choice";
    // Here the flag goes against a saved low setting, so it is shown to win in both directions.
    EXPECT_TRUE(quality_in("q", true)) << "--quality high";
}

TEST_F(DeskSettings, RenderScaleIsFullUnlessChosenAndTheFlagTakesHalfToOne) {
    // Goes through parse_options with a real argument list, so the flag's parsing and its limits
    // are tested along with the setting.
    const auto scale_in = [&](const std::string& profile, std::vector<std::string> args) {
        args.insert(args.begin(), {"fernhollow", "--headless", "--quiet", "--scene", "main_menu", "--profile",
                                   (dir / profile).string()});
        // The pointers lead into the strings of args, so args must be complete before they are
        // taken and must not change while argv is in use.
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        RunnerOptions o;
        // A refused command line gives its exit code negated: code 2 comes back as -2, which
        // cannot be mistaken for a scale.
        if (auto code = parse_options(static_cast<int>(argv.size()), argv.data(), o)) return -float(*code);
        HeadlessRunner runner(o);
        EXPECT_TRUE(runner.start());
        return runner.world().system<DesktopSettings>().value(DesktopSetting::RenderScale);
    };
    EXPECT_FLOAT_EQ(scale_in("p", {}), 1);
    // Exactly half is the lowest value taken; 0.4 below is refused.
    EXPECT_FLOAT_EQ(scale_in("p", {"--render-scale", "0.5"}), 0.5f);
    EXPECT_FLOAT_EQ(scale_in("p", {}), 1) << "not saved";
    EXPECT_FLOAT_EQ(scale_in("p", {"--render-scale", "0.4"}), -2) << "below half is refused";
    EXPECT_FLOAT_EQ(scale_in("p", {"--render-scale", "1.5"}), -2);
    saved("q", [](PrefStore& s) { s.set_float("render_scale", 0.75f); });
    EXPECT_FLOAT_EQ(scale_in("q", {}), 0.75f) << "the saved choice";
}

}  // namespace
}  // namespace fh
