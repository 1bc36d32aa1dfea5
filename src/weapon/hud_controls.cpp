/*
 * Finds the HUD by its tag and sets one interactable flag on the controls under its playing panel;
 * if the tag, the InGameGUI or the panel is absent, nothing changes.
 */
#include "weapon/hud_controls.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/selectable.h"
#include "level/in_game_gui.h"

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

}  // namespace fh
