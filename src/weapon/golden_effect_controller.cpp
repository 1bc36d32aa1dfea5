#include "weapon/golden_effect_controller.h"

#include <string>

#include "creatures/enemy_damage.h"
#include "engine/anim/legacy_animation.h"
#include "engine/core/game_object.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "level/game_names.h"
#include "level/set_time_scale.h"
#include "weapon/bullet_manager.h"
#include "weapon/last_shot_film.h"

namespace fh {

namespace {

constexpr float start_scale = 0.5f;
constexpr float slowest_scale = 0.1f;
constexpr float slowing_per_second = 0.5f;
constexpr float first_speed = 10;
constexpr float top_speed = 500;
constexpr float acceleration = 350;
constexpr float killing_damage = 10000;

void tell_first(World& world, Name tag, Name message) {
    if (GameObject* o = world.find_with_tag(tag)) o->send_message(message);
}

}  // namespace

void golden_effect_controller::bind(Binding<golden_effect_controller>& b) {
    b.field("cam_object", &golden_effect_controller::cam_object);
    b.op<&golden_effect_controller::set_final_target>(msg::set_final_target)
        .op<&golden_effect_controller::set_final_gb>(msg::set_final_gb)
        .op<&golden_effect_controller::start_moving>(msg::start_moving);
}

void golden_effect_controller::awake() {
    set_time_scale(world(), start_scale);
    is_golden_bullet = true;
    if (GameObject* panel = world().find_with_tag(tag::zoom_panel)) {
        zoom_panel = panel->ref();
        panel->set_active(false);
    }
    frame_as_film(world(), true);
}

void golden_effect_controller::start() {
    speed_of_bullet = first_speed;
    tell_first(world(), tag::interactive_sound, msg::play_golden_shot);
    // The soldier being shot stands for its film; the others hold as every creature does
    // while a film runs, and all go on with play.
    GameObject* body = final_gb.get();
    if (GameObject* enemy = body ? bullet_manager::live_enemy_of(*body, tag::enemy_soldier) : nullptr)
        enemy->send_message(msg::golden_shot_stop_navmesh_agent);
}

void golden_effect_controller::set_final_target(vec3 point) {
    final_target = point;
    transform().look_at(point);
}

void golden_effect_controller::set_final_gb(GameObject* body) {
    if (body) final_gb = body->ref();
}

void golden_effect_controller::start_moving() {
    start_movement = true;
    game_object().send_message(msg::fade_out);
    set_time_scale(world(), start_scale);
    if (GameObject* cam = cam_object.get())
        if (auto* anim = cam->get_component<LegacyAnimation>()) anim->cross_fade("cam_anim1", 0.01f);
    trace(world(), "camera", {{"view", std::string("bullet")}});
}

void golden_effect_controller::update() {
    const float dt = time().delta;
    if (time().scale <= 0 || !start_movement) return;
    speed_of_bullet = move_towards(speed_of_bullet, top_speed, acceleration * dt);
    Transform& t = transform();
    t.set_position(move_towards(t.position(), final_target, speed_of_bullet * dt));
    set_time_scale(world(), move_towards(time().scale, slowest_scale, slowing_per_second * dt));
    const vec3 left = t.position() - final_target;
    // A target removed on the way (a corpse goes after a few seconds) takes no hit, but the
    // film still ends and gives play back.
    if (glm::dot(left, left) < 1e-10f) manipulate_final_effect();
}

void golden_effect_controller::manipulate_final_effect() {
    GameObject* body = final_gb.get();
    if (body && body->compare_tag(tag::enemy_soldier)) {
        bullet_damage_value = bullet_manager::Instance(world())->bullet_damage_capacity;
        // A lit spot is a part of its creature: the hit goes to whoever takes damage, as a
        // shot of the gun's does.
        GameObject* taker = body->get_component<enemy_damage>() ? body : &body->transform().root().game_object();
        taker->send_message(msg::damage_is, killing_damage);
    }
    set_time_scale(world(), 1);
    game_object().send_message(msg::play_hit_sound);
    send_camera_back();
    if (GameObject* panel = zoom_panel.get()) panel->set_active(true);
    world().destroy(game_object());
}

void golden_effect_controller::send_camera_back() {
    GameObject* cam = cam_object.get();
    if (!cam) {  // no camera to fly home: play is given back at once
        is_golden_bullet = false;
        frame_as_film(world(), false);
        return;
    }
    cam->transform().set_parent(nullptr);
    if (auto* anim = cam->get_component<LegacyAnimation>()) anim->stop();
    cam->send_message(msg::start_backing, game_object().ref());
    trace(world(), "camera", {{"view", std::string("return")}});
}

FH_REGISTER_COMPONENT(golden_effect_controller);

}  // namespace fh
