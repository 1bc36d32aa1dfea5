// The pilot meets the scope as a person does, through the HUD's SCOPE button: raised for a shot
// at distance, lowered for a charger close in.
#include <gtest/gtest.h>

#include <limits>

#include "app/play_controls.h"
#include "engine/camera/camera.h"
#include "weapon/gun.h"
#include "weapon/last_shot_film.h"

namespace fh::play_test {
namespace {

class PilotScope : public PlayedLevel {
protected:
    // How far the nearest charger with a lit glow marker stands from the eye.
    float nearest_lit_charger() {
        float nearest = std::numeric_limits<float>::max();
        const Camera* eye = Camera::main(world());
        if (!eye) return nearest;
        for (GameObject* c : world().find_all_with_tag("enemy_soldier")) {
            if (c->transform().parent() || !lit(*c)) continue;
            nearest = std::min(nearest, distance(eye->transform().position(), c->transform().position()));
        }
        return nearest;
    }
    static bool lit(GameObject& o) {
        for (Transform* child : o.transform().children()) {
            GameObject& g = child->game_object();
            if (g.active_self() && (g.name().starts_with("glow") || lit(g))) return true;
        }
        return false;
    }
};

TEST_F(PilotScope, TheGoodPilotRaisesTheScopeAtDistanceAndLowersItForAChargerCloseIn) {
    open_level(1, 3, true, "good");
    int far_shots_through_scope = 0, lowered_for_charger = 0;
    std::size_t seen = 0;
    bool was_up = false;
    ASSERT_TRUE(run_until(
        [&] {
            const bool up = Gun::Zooming;
            if (!last_shot_film_playing(world())) {  // a film is not seen through the scope
                EXPECT_EQ(up, shown("/HUD/zoom_panel")) << "the mask shows exactly while the scope is up";
            }
            if (was_up && !up && nearest_lit_charger() < 18) ++lowered_for_charger;
            was_up = up;
            for (const auto shots = all("shot"); seen < shots.size(); ++seen) {
                const auto it = shots[seen].fields.find("object");
                if (it == shots[seen].fields.end() || !std::holds_alternative<std::string>(it->second)) continue;
                const GameObject* hit = world().find(std::get<std::string>(it->second));
                const Camera* eye = Camera::main(world());
                if (up && hit && eye && distance(eye->transform().position(), hit->transform().position()) > 35)
                    ++far_shots_through_scope;
            }
            return !all("result").empty();
        },
        200));
    EXPECT_GT(far_shots_through_scope, 0);
    EXPECT_GT(lowered_for_charger, 0);
}

}  // namespace
}  // namespace fh::play_test
