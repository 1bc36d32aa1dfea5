#include "menus/loading_text.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/image.h"
#include "level/game_names.h"

namespace fh {

namespace {
// A held-back load reports exactly this while it waits for permission.
constexpr float ready_progress = 0.9f;
}  // namespace

void loading_text::bind(Binding<loading_text>& b) {
    b.field("loading_bar", &loading_text::loading_bar);
    b.op<&loading_text::start_loading>(msg::start_loading).op<&loading_text::start_loading_loaded>(msg::start_loading_loaded);
}

void loading_text::on_enable() { loaded = false; }

void loading_text::start_loading(const std::string& scene_name) { start_routine(AsynchronousLoad(scene_name)); }

void loading_text::start_loading_loaded() {
    start_routine(AsynchronousLoad(world().system<SceneManager>().active_scene()));
}

Routine loading_text::AsynchronousLoad(std::string scene) {
    co_await next_frame();
    const std::shared_ptr<SceneLoad> load = world().system<SceneManager>().load_async(scene);
    load->allow_scene_activation = false;
    while (!load->is_done()) {
        Image* bar = loading_bar.get();
        if (bar) bar->set_fill_amount(load->progress());
        if (load->progress() == ready_progress) {
            if (counter >= hold_frames) {
                loaded = true;
                if (bar) bar->set_fill_amount(1);
                load->allow_scene_activation = true;
            } else {
                if (bar) bar->set_fill_amount(hold_fill);
                counter += 1;
            }
        }
        co_await next_frame();
    }
    // A scene that could not be loaded was reported by the scene manager; the panel steps
    // aside so the current scene stays usable.
    if (load->failed()) game_object().set_active(false);
}

FH_REGISTER_COMPONENT(loading_text);

}  // namespace fh
