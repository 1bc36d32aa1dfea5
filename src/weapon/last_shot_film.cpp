/*
 * Switches the HUD controls on or off around the closing shot and reports whether that shot's film
 * is still running. The two functions share no state, so callers must pair the switching
 * themselves.
 */
#include "weapon/last_shot_film.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/selectable.h"
#include "level/in_game_gui.h"
#include "weapon/bullet_time_controller.h"
#include "weapon/golden_effect_controller.h"

namespace fh {

void set_hud_controls_responding(World& world, bool responding) {
    GameObject* hud = world.find_with_tag("ingamegui");
    InGameGUI* gui = hud ? hud->get_component<InGameGUI>() : nullptr;
    GameObject* panel = gui ? gui->ingame_penel.get() : nullptr;
    if (!panel) return;
    std::vector<Selectable*> controls;
    panel->get_components_in_children(controls, true);
    for (Selectable* s : controls) s->interactable = responding;
}

bool last_shot_film_playing(World& world) {
    // The golden effect's static flag answers first, which spares the search of the world for a
    // bullet-time controller.
    if (golden_effect_controller::is_golden_bullet) return true;
    const BulletTimeController* film = world.find_object_of_type<BulletTimeController>();
    return film && film->running();
}

}  // namespace fh
