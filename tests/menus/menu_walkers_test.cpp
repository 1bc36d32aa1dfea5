// The walkers behind the main menu as a player meets them: the real menu scene, seen moving
// between their waypoints, their footsteps heard at the sound volume and silent once the
// menu's SOUND toggle is off.
#include "engine/audio/audio_system.h"
#include "engine/audio/null_mixer.h"
#include "engine/camera/camera.h"
#include "menus/menu_scene.h"

namespace fh::menu_test {
namespace {

class MenuWalkers : public MenuScene {
protected:
    std::vector<GameObject*> walkers() const {
        std::vector<GameObject*> out;
        for (int i = 0; i < 3; ++i)
            if (GameObject* w = world.find("/menu_walker_" + std::to_string(i))) out.push_back(w);
        return out;
    }
    // The footsteps heard since `from` (an index into the mixer's log).
    std::vector<PlayRecord> steps_from(std::size_t from) {
        const auto& log = world.system<AudioSystem>().null_mixer()->log();
        std::vector<PlayRecord> out;
        for (std::size_t i = from; i < log.size(); ++i)
            if (log[i].clip.starts_with("footstep_")) out.push_back(log[i]);
        return out;
    }
    std::size_t heard_so_far() { return world.system<AudioSystem>().null_mixer()->log().size(); }
};

TEST_F(MenuWalkers, ThreeWalkersWanderInViewBehindThePanelsAndTheirStepsFollowTheSoundToggle) {
    load();
    ASSERT_TRUE(shown("/Canvas/main_menu_panel"));
    const std::vector<GameObject*> seen = walkers();
    ASSERT_EQ(seen.size(), 3u);
    Camera* camera = Camera::main(world);
    ASSERT_TRUE(camera);
    std::vector<vec3> before;
    for (GameObject* w : seen) before.push_back(w->transform().position());
    const std::size_t start = heard_so_far();
    step(60 * 6);
    for (std::size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(seen[i]->name());
        const vec3 at = seen[i]->transform().position();
        EXPECT_GT(distance(at, before[i]), 2.f) << "it walks";
        const vec3 v = camera->world_to_viewport_point(at);
        EXPECT_TRUE(v.z > 0 && v.x > 0 && v.x < 1 && v.y > 0 && v.y < 1) << "the menu camera sees it";
        EXPECT_FALSE(seen[i]->compare_tag("enemy_soldier")) << "nothing to shoot";
    }
    const std::vector<PlayRecord> heard = steps_from(start);
    ASSERT_FALSE(heard.empty());
    EXPECT_GT(heard.back().volume, 0.f);

    tap("/Canvas/main_menu_panel/sound_toggle");
    step(2);
    const std::size_t muted_from = heard_so_far();
    step(60 * 2);
    const std::vector<PlayRecord> muted = steps_from(muted_from);
    ASSERT_FALSE(muted.empty()) << "they walk on";
    for (const PlayRecord& r : muted) EXPECT_EQ(r.volume, 0.f) << r.clip;
}

}  // namespace
}  // namespace fh::menu_test
