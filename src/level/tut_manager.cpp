#include "level/tut_manager.h"

#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "level/game_manager.h"
#include "level/game_names.h"

namespace fh {

namespace {
// Hints point at enemies on the first levels only.
constexpr int last_hinted_level = 3;
}  // namespace

void tut_manager::bind(Binding<tut_manager>& b) {
    b.field("circle_tex", &tut_manager::circle_tex)
        .field("circle_texR", &tut_manager::circle_texR)
        .field("enemy_hint_obj", &tut_manager::enemy_hint_obj);
    b.op<&tut_manager::custom_start>(msg::custom_start)
        .op<&tut_manager::send_hint_effect>("send_hint_effect")
        .op<&tut_manager::stop_help>("stop_help");
}

void tut_manager::custom_start() {
    if (Camera* cam = Camera::main(world()))
        main_camera_obj = &cam->game_object();
    else
        main_camera_obj = world().find_with_tag(tag::MainCamera);
    if (GameManager::level_no <= last_hinted_level) send_hint_effect();
}

// The enemies are looked up, but no marker is sent to them: the hint effect was retired and
// the look-up kept for the day it comes back.
void tut_manager::send_hint_effect() { (void)world().find_all_with_tag(tag::enemy_soldier); }

void tut_manager::stop_help() {
    should_show_help = false;
    game_object().set_active(false);
}

FH_REGISTER_COMPONENT(tut_manager);

}  // namespace fh
