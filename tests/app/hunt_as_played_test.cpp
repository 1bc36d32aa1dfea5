// The hunt as a player meets it: the real level scene and templates, driven only through
// touches, the mouse, desk keys, the HUD's buttons and the autoplay pilot (which plays through
// the same input), and judged by what the screen and the trace show. One case per thing a
// player would notice; add new ones here.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <optional>

#include "app/level_run.h"
#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/scene/assets.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace fh {
namespace {

namespace fs = std::filesystem;
using level_run::json;

const char* const fire_button = "/HUD/ingame_penel/fire_button";
const char* const pointer = "/HUD/ingame_penel/PointerForDragon";

class Hunt : public level_run::Level {
protected:
    // A copy of the packaged data in which level 1's layout is changed by `edit`.
    std::string data_with_level_1(const std::function<void(json& layout, json& fields)>& edit) {
        const fs::path copy = dir / "data";
        fs::copy(Assets::default_root(), copy, fs::copy_options::recursive);
        const fs::path file = copy / "templates" / "levels" / "level_1.json";
        json doc = json::parse(std::ifstream(file));
        for (json& c : doc["components"])
            if (c["type"] == "array_start_pos") edit(doc, c["fields"]);
        std::ofstream(file) << doc.dump(1);
        return copy.string();
    }
    // Level 1 with one creature only, a flyer, and it is the charger: it starts far out to the
    // side, beyond where the view can turn, and is first seen charging.
    std::string lone_flying_charger() {
        return data_with_level_1([](json& layout, json& f) {
            f["level_elements"] = {1};
            f["array_enemy_pos"] = {f["array_enemy_pos"][0]};
            f["MyLevelWave"][0]["RunningEnemiesToKill"] = 0;
            f["MyLevelWave"][0]["LionsToChase"] = {f["MyLevelWave"][0]["LionsToChase"][0]};  // one creature, one chase
            for (json& child : layout["children"])
                if (child["name"] == "spawn_0") child["position"] = {-60, 0, 5};
        });
    }

    static int count_text(const std::vector<json>& trace, const std::string& text) {
        int n = 0;
        for (const json& l : events(trace, "log")) n += l["text"] == text;
        return n;
    }
};

// The creatures still in the field: roots tagged as enemies.
int creatures_left(World& w) {
    int n = 0;
    for (GameObject* o : w.find_all_with_tag("enemy_soldier")) n += o->transform().parent() == nullptr;
    return n;
}

// A charger shows a lit glow marker somewhere on its body.
bool has_lit_marker(const GameObject& o) {
    for (const Transform* child : o.transform().children()) {
        const GameObject& c = child->game_object();
        if (!c.active_self()) continue;
        if (c.name().starts_with("glow") || has_lit_marker(c)) return true;
    }
    return false;
}

bool shown(World& w, const char* path) {
    GameObject* o = w.find(path);
    return o && o->active_in_hierarchy();
}

TEST_F(Hunt, SpaceAtADeskNeverWinsTheLevel) {
    tutorial_done();
    RunnerOptions o = options_for(1);
    o.autostart = true;
    o.frames = 60 * 6;
    o.script = script("1.0 key space\n1.5 key space\n2.5 key space\n");
    int spawned = -1, left = -1;
    const auto trace = play(o, [&](HeadlessRunner& r) {
        left = creatures_left(r.world());
        if (spawned < 0 && left > 0) spawned = left;
    });
    EXPECT_TRUE(events(trace, "result").empty()) << "nothing was shot";
    EXPECT_GT(spawned, 0);
    EXPECT_EQ(left, spawned) << "every creature is still out there";
}

TEST_F(Hunt, TheAttackerShotInTheSlowMotionDealsNothing) {
    // The good pilot reacts late: now and then a charger reaches the post and the pilot shoots
    // it through FIRE while the attack plays in slow motion. Which level and seed bring that
    // about moves with the layouts, so the first such run of a few late chapter-1 levels is
    // the one looked at.
    struct Rescue {
        double slow_from = -1, slow_to = -1, killed_at = -1;
        bool hurt = false;
    };
    auto rescue_in = [](const std::vector<json>& trace) {
        Rescue r;
        for (const json& l : trace) {
            const bool slow = l["ev"] == "time_scale" && std::abs(l["value"].get<double>() - 0.2) < 1e-6;
            if (slow && r.slow_from < 0)
                r.slow_from = l["t"];
            else if (l["ev"] == "time_scale" && r.slow_from >= 0 && r.slow_to < 0)
                r.slow_to = l["t"];
            else if (l["ev"] == "death" && l["idle"] == false && r.slow_from >= 0 && r.slow_to < 0)
                r.killed_at = l["t"];
        }
        // An attack that is not stopped deals its blow 0.35 + 2.2 s of game time after it
        // starts; a later creature's blow in the same run is no business of this one.
        for (const json& hit : events(trace, "player_hit"))
            if (r.slow_from >= 0 && hit["t"].get<double>() >= r.slow_from && hit["t"].get<double>() <= r.slow_from + 3.0)
                r.hurt = true;
        return r;
    };
    std::optional<Rescue> found;
    for (int level : {19, 20, 15, 21})
        for (std::uint64_t seed = 1; seed <= 16 && !found; ++seed) {
            fs::remove_all(dir / "profile");
            RunnerOptions o = options_for(level);
            o.autoplay = true;
            o.pilot_skill = "good";
            o.seed = seed;
            const Rescue r = rescue_in(play(o));
            if (r.killed_at >= r.slow_from && r.slow_from >= 0) found = r;
        }
    ASSERT_TRUE(found) << "no charger was shot in its attack";
    EXPECT_LE(found->slow_to - found->slow_from, 0.35 + 1e-3) << "the slow motion ended when the attack came to nothing";
    EXPECT_FALSE(found->hurt) << "the attacker dealt nothing";
}

TEST_F(Hunt, TheSelectedWeaponIsTheGunInHand) {
    struct Case {
        int weapon;  // 0: a first run, nothing stored
        const char* gun;
        bool sniper_items;
    };
    const char* const guns[] = {"sniper_rifle", "assault_rifle", "shotgun"};
    for (const Case c : {Case{0, "sniper_rifle", true}, Case{1, "sniper_rifle", true},
                         Case{2, "assault_rifle", false}, Case{3, "shotgun", false}}) {
        SCOPED_TRACE("weapon " + std::to_string(c.weapon));
        fs::remove_all(dir / "profile");
        if (c.weapon > 0)  // a weapon the player owns: a locked one never reaches a level
            with_prefs([&](PrefStore& p) {
                p.set_int("weapon_sel_1", c.weapon);
                p.set_int("weapons_unlocked_" + std::to_string(c.weapon), 1);
            });
        RunnerOptions o = options_for(1);
        o.autostart = true;
        o.frames = 30;
        std::vector<std::string> in_hand;
        bool items = false;
        play(o, [&](HeadlessRunner& r) {
            in_hand.clear();
            for (const char* g : guns)
                if (shown(r.world(), ("/Player/aim/weapon_view/" + std::string(g)).c_str())) in_hand.push_back(g);
            items = shown(r.world(), "/HUD/ingame_penel/sniper_item_on");
        });
        EXPECT_EQ(in_hand, std::vector<std::string>{c.gun});
        EXPECT_EQ(items, c.sniper_items);
    }
}

TEST_F(Hunt, HeldFireKeepsFiringPastTheReserve) {
    // A first run: the tutorial keeps the charger waiting, so the level lasts until its clock
    // runs out. The player looks up at the sky and holds FIRE with the semi-automatic rifle,
    // whose magazine and reserve hold 70 cartridges.
    with_prefs([](PrefStore& p) {
        p.set_int("weapon_sel_1", 2);
        p.set_int("weapons_unlocked_2", 1);
    });
    RunnerOptions o = options_for(1);
    o.autostart = true;
    o.script = script(std::string("1.0 drag 0 300 0.5\n2.0 hold ") + fire_button + "\n");
    const auto trace = play(o);
    int misses = 0;
    for (const json& s : events(trace, "shot")) misses += s["object"].is_null();
    EXPECT_GT(misses, 100) << "reloads never use up the reserve";
}

TEST_F(Hunt, TheShotAtTheLastChargerIsTheGoldenShot) {
    tutorial_done();
    RunnerOptions o = options_for(1);
    o.data_dir = lone_flying_charger();
    o.autoplay = true;
    const auto trace = play(o);
    ASSERT_EQ(events(trace, "death").size(), 1u);
    EXPECT_EQ(events(trace, "death")[0]["idle"], false) << "shot as it charged";
    // The golden effect takes the hit over; until the level has one the gun says so and
    // delivers the shot itself.
    EXPECT_EQ(count_text(trace, "gun has no golden bullet to fire") + int(events(trace, "last_shot").size()), 1);
}

TEST_F(Hunt, AShotFlyerFallsAndLiesOnTheGround) {
    tutorial_done();
    RunnerOptions o = options_for(1);
    o.data_dir = lone_flying_charger();
    o.autoplay = true;
    bool landed = false, dust = false;
    float body_height = 99;
    play(o, [&](HeadlessRunner& r) {
        World& w = r.world();
        if (GameObject* body = w.find("dead_flyingSkarn(Clone)")) {
            landed = true;
            body_height = body->transform().position().y;
        }
        dust = dust || w.find("dust(Clone)") != nullptr;

    });
    EXPECT_TRUE(landed) << "the body is left on the ground";
    EXPECT_LT(std::abs(body_height), 0.5f);
    EXPECT_TRUE(dust) << "the impact raises dust";
}

TEST_F(Hunt, TheChargerPointerHangsOverTheChargerPointingAtItAtAnyWindowSize) {
    tutorial_done();
    RunnerOptions o = options_for(1);
    o.autostart = true;
    o.frames = 60 * 5;
    float worst = -1;
    bool above = true;
    play(
        o,
        [&](HeadlessRunner& r) {
            World& w = r.world();
            GameObject* mark = w.find(pointer);
            if (!mark || !mark->active_in_hierarchy() || mark->get_component<Image>()->sprite != "pointer") return;
            for (GameObject* c : w.find_all_with_tag("enemy_soldier")) {
                if (c->transform().parent() || !has_lit_marker(*c)) continue;
                const vec3 at = Camera::main(w)->world_to_screen_point(c->transform().position());
                const Rect drawn = mark->get_component<RectTransform>()->screen_rect();
                const vec2 tip{drawn.center().x, drawn.y};  // the arrow points down
                worst = std::max(worst, glm::length(tip - vec2(at)));
                above = above && drawn.y > at.y;
            }
        },
        [](World& w) { w.system<Screen>().set_size(1920, 1080); });
    ASSERT_GE(worst, 0) << "the pointer showed over the charger";
    EXPECT_LT(worst, 30) << "pixels between the arrow's tip and the charger";
    EXPECT_TRUE(above) << "the arrow never covers the charger";
}

TEST_F(Hunt, AChargerOffTheScreenGetsAnArrowAtTheEdgeTowardsItClearOfTheControls) {
    tutorial_done();
    RunnerOptions o = options_for(1);
    o.data_dir = lone_flying_charger();
    o.autostart = true;
    o.frames = 60 * 4;
    int edge_frames = 0;
    std::vector<std::string> faults;
    play(o, [&](HeadlessRunner& r) {
        World& w = r.world();
        GameObject* mark = w.find(pointer);
        if (!mark || !mark->active_in_hierarchy()) return;
        const std::string sprite = mark->get_component<Image>()->sprite;
        const Rect drawn = mark->get_component<RectTransform>()->screen_rect();
        const Rect screen{0, 0, float(w.system<Screen>().width()), float(w.system<Screen>().height())};
        for (GameObject* c : w.find_all_with_tag("enemy_soldier")) {
            if (c->transform().parent() || !has_lit_marker(*c)) continue;
            const vec3 at = Camera::main(w)->world_to_screen_point(c->transform().position());
            if (at.z > 0 && screen.contains(vec2(at))) continue;
            ++edge_frames;
            // The creature starts far out to the left.
            if (sprite != "pointer_left") faults.push_back("arrow " + sprite + " for a charger to the left");
            if (drawn.x < 0 || drawn.x > 40) faults.push_back("arrow not at the left edge: x " + std::to_string(drawn.x));
        }
        std::vector<Selectable*> controls;
        w.find("/HUD/ingame_penel")->get_components_in_children(controls);
        for (const Selectable* s : controls) {
            const Rect c = s->rect_transform()->screen_rect();
            const bool overlaps = std::min(c.x + c.width, drawn.x + drawn.width) > std::max(c.x, drawn.x) &&
                                  std::min(c.y + c.height, drawn.y + drawn.height) > std::max(c.y, drawn.y);
            if (overlaps) faults.push_back("arrow over " + s->game_object().name());
        }
    });
    EXPECT_GT(edge_frames, 30) << "the charger was off the screen while it charged";
    EXPECT_TRUE(faults.empty()) << faults.size() << " frames, first: " << faults.front();
}

TEST_F(Hunt, EveryBitOfAMouseDragTurnsTheView) {
    tutorial_done();
    RunnerOptions o = options_for(1);
    o.autostart = true;
    o.frames = 60 * 6;
    constexpr int steps = 100;
    constexpr float pixels_per_frame = 12;
    float yaw_before = 0, yaw_after = 0;
    int frame = 0;
    vec2 at(30, 360);
    play(o, [&](HeadlessRunner& r) {
        World& w = r.world();
        Input& input = w.system<Input>();
        GameObject* player = w.find("/Player");
        if (!player) return;  // the level is still on its way
        const float yaw = euler_angles(player->transform().rotation()).y;
        ++frame;
        if (frame == 120) {
            yaw_before = yaw;
            input.mouse_move(at);
            input.mouse_down(0);
        } else if (frame > 120 && frame <= 120 + steps) {
            at.x += pixels_per_frame;
            input.mouse_move(at);
        } else if (frame > 120 + steps && frame <= 150 + steps) {
            at.x += frame % 2 ? 0.001f : -0.001f;  // the view catches up while the finger moves
            input.mouse_move(at);
        } else if (frame == 151 + steps) {
            input.mouse_up(0);
            yaw_after = yaw;

        }
    });
    // The view drifts a little with every step it follows the finger, so it is not exact.
    const float expected = steps * pixels_per_frame * 45.f / 850.f;
    EXPECT_NEAR(yaw_after - yaw_before, expected, 0.03f * expected);
}

TEST_F(Hunt, ThePerfectPilotSpendsNoShotOnAChargeAndWinsTheLastLevel) {
    // The last level's chargers need up to three hits and swing across the view; a shot that
    // leaves while the view sweeps past the spot strikes the ground or a creature in front and
    // costs the bolt's cycle, time a three-hit charger does not give. Every shot from a charge's
    // start to the charger's fall strikes a lit spot.
    RunnerOptions o = options_for(84);
    o.autoplay = true;
    o.seed = 1;
    const auto trace = play(o);
    int chases = 0, shots_in_chase = 0;
    bool charging = false;
    for (const json& l : trace) {
        if (l["ev"] == "chase_start") charging = true, ++chases;
        if (l["ev"] == "death" && l["idle"] == false) charging = false;
        if (l["ev"] != "shot" || !charging) continue;
        ++shots_in_chase;
        const std::string struck = l["object"].is_string() ? l["object"].get<std::string>() : "nothing";
        EXPECT_NE(struck.find("/glow"), std::string::npos) << "a shot at a charge struck " << struck << " at " << l["t"];
    }
    EXPECT_GE(chases, 20);
    EXPECT_GE(shots_in_chase, chases);
    const auto results = events(trace, "result");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]["won"], true);
}

}  // namespace
}  // namespace fh
