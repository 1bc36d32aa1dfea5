// Every button of every scene in data/, active or not, pressed through the UI the way a finger
// presses it: no press may be refused (a binding to a missing object, component or operation,
// or an argument the operation does not take), nor set off a call that is.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "ads/read_date.h"
#include "app/headless_runner.h"
#include "app/level_shortcut.h"
#include "app/ui_fingers.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/process_static.h"
#include "engine/core/screen.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/scene/assets.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "level/game_names.h"

namespace fh {
namespace {

namespace fs = std::filesystem;

// What the engine logs when it refuses a call made by name.
constexpr std::array refusals = {"ui binding", "unknown operation", " takes ", "routine not started", "delayed call of"};

std::vector<std::string> refused_lines(const LogCapture& log) {
    std::vector<std::string> out;
    for (const std::string& line : log.lines())
        for (const char* mark : refusals)
            if (line.find(mark) != std::string::npos) {
                out.push_back(line);
                break;
            }
    return out;
}

class EveryButton : public ::testing::Test {
protected:
    void SetUp() override {
        reset_process_statics();
        dir = fs::temp_directory_path() / ("fh_buttons_" + std::to_string(::getpid()));
        fs::remove_all(dir);
    }
    void TearDown() override {
        reset_process_statics();
        fs::remove_all(dir);
    }

    std::unique_ptr<HeadlessRunner> open(const std::string& scene) {
        reset_process_statics();
        fs::remove_all(dir);
        RunnerOptions o;
        o.headless = true;
        o.quiet = true;
        o.frames = 1 << 30;
        o.profile_dir = (dir / "profile").string();
        // The level scene is entered as from a level button.
        if (scene == scene::level)
            o.level = 1;
        else
            o.scene = scene;
        auto runner = std::make_unique<HeadlessRunner>(o);
        EXPECT_TRUE(runner->start()) << scene;
        runner->frame();
        // The level comes up through the menu's loading panel.
        for (int i = 0; i < 300 && runner->world().system<SceneManager>().active_scene() != scene; ++i) runner->frame();
        runner->frame();
        return runner;
    }

    // Switches the button and its parents on, and every UI sibling along the way off, so the
    // finger lands on the button and nothing drawn over it.
    static void bring_forward(GameObject& button) {
        for (Transform* t = &button.transform(); t; t = t->parent()) {
            t->game_object().set_active(true);
            Transform* parent = t->parent();
            if (!parent) break;
            for (Transform* sibling : parent->children())
                if (sibling != t && sibling->game_object().get_component<RectTransform>())
                    sibling->game_object().set_active(false);
        }
    }

    fs::path dir;
};

TEST_F(EveryButton, OfEverySceneTakesItsPress) {
    const fs::path scenes = Assets::default_root() / "scenes";
    int pressed = 0;
    for (const auto& entry : fs::directory_iterator(scenes)) {
        if (entry.path().extension() != ".json") continue;
        const std::string scene = entry.path().stem().string();
        std::vector<std::string> paths;
        {
            auto runner = open(scene);
            for (Button* b : runner->world().find_objects_of_type<Button>(true)) paths.push_back(b->game_object().path());
        }
        for (const std::string& path : paths) {
            SCOPED_TRACE(scene + " " + path);
            auto runner = open(scene);
            World& world = runner->world();
            GameObject* button = world.find(path);
            ASSERT_TRUE(button);
            // Buttons that wait for the ads' release date are pressed as a player sees them
            // once it has come.
            read_date::dev_release = true;
            bring_forward(*button);
            // A panel that sets its own looks as it is shown may hide the button again (a weapon
            // card hides the buy button of a weapon owned); the second pass shows it.
            bring_forward(*button);
            runner->frame();
            LogCapture log;
            ASSERT_TRUE(tap_element(world, *button, 1)) << "not on screen";
            runner->frame();
            runner->frame();
            EXPECT_EQ(refused_lines(log), std::vector<std::string>{});
            ++pressed;
        }
    }
    EXPECT_GT(pressed, 20) << "the scenes' buttons were found";
    std::printf("pressed %d buttons\n", pressed);
}

// The icon banner shows along the bottom of the menu and of the level's panels, and stays up
// when another panel opens: no control may lie under it, or the banner takes its taps.
TEST_F(EveryButton, NoneLiesUnderTheIconBanner) {
    int checked = 0;
    for (const std::string& scene : {std::string("main_menu"), std::string(scene::level)}) {
        auto runner = open(scene);
        World& world = runner->world();
        const GameObject* bar = nullptr;
        for (GameObject* o : world.objects())
            if (o->name() == "bar" && o->transform().parent() &&
                o->transform().parent()->game_object().name() == "promo_banner")
                bar = o;
        ASSERT_TRUE(bar) << scene;
        const Rect banner = bar->get_component<RectTransform>()->screen_rect();
        const Screen& screen = world.system<Screen>();
        for (Button* b : world.find_objects_of_type<Button>(true)) {
            const std::string path = b->game_object().path();
            if (path.find("/promo_banner/") != std::string::npos) continue;
            const Rect r = b->game_object().get_component<RectTransform>()->screen_rect();
            // A full-screen picture (an interstitial) is drawn over the banner, not under it.
            if (r.width * r.height >= 0.9f * static_cast<float>(screen.width() * screen.height())) continue;
            const bool overlaps = r.x < banner.x + banner.width && banner.x < r.x + r.width &&
                                  r.y < banner.y + banner.height && banner.y < r.y + r.height;
            EXPECT_FALSE(overlaps) << scene << " " << path;
            ++checked;
        }
    }
    EXPECT_GT(checked, 50);
}

}  // namespace
}  // namespace fh
