/*
 * Puts the HUD away behind black bars for a last-shot film and brings it back afterwards, and
 * tells callers whether such a film is running. frame_as_film finds the HUD by its tag on each
 * call and keeps no state of its own: whether the bars are up is read from the HUD's children.
 * last_shot_film_playing is separate and looks only at the golden bullet flag and the bullet-time
 * controller.
 */
#include "weapon/last_shot_film.h"

#include <tuple>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "level/game_names.h"
#include "level/in_game_gui.h"
#include "weapon/bullet_time_controller.h"
#include "weapon/golden_effect_controller.h"
#include "weapon/gun.h"

namespace fh {

namespace {

// bars_of finds the bars again by this name, so it must stay unique among the HUD's direct
// children.
constexpr const char* bars_name = "film_bars";
constexpr float bar_height = 0.11f;  // of the screen's height, above and below the picture

void set_controls_responding(GameObject& panel, bool responding) {
    std::vector<Selectable*> controls;
    panel.get_components_in_children(controls, true);
    for (Selectable* s : controls) s->interactable = responding;
}

// Anchors are fractions of the parent, and a zero size_delta makes the rectangle fill exactly the
// span between them at any screen size.
GameObject& stretched(World& world, Transform& parent, const char* name, vec2 anchor_min, vec2 anchor_max) {
    GameObject& o = world.create_object(name, &parent);
    auto& rect = o.add_component<RectTransform>();
    rect.anchor_min = anchor_min;
    rect.anchor_max = anchor_max;
    rect.size_delta = vec2(0);
    return o;
}

void add_bars(World& world, GameObject& hud) {
    GameObject& bars = stretched(world, hud.transform(), bars_name, vec2(0), vec2(1));
    // The top bar spans 0.89 to 1 of the height and the bottom one 0 to 0.11, leaving 0.78 for the
    // picture.
    for (const auto& [name, low, high] :
         {std::tuple{"top", 1 - bar_height, 1.f}, std::tuple{"bottom", 0.f, bar_height}}) {
        auto& image = stretched(world, bars.transform(), name, vec2(0, low), vec2(1, high)).add_component<Image>();
        image.color = Color(0, 0, 0, 1);
        image.raycast_target = false;
    }
}

GameObject* bars_of(GameObject& hud) {
    for (Transform* child : hud.transform().children())
        if (child->game_object().name() == bars_name) return &child->game_object();
    return nullptr;
}

}  // namespace

void frame_as_film(World& world, bool filming) {
    GameObject* hud = world.find_with_tag(tag::ingamegui);
    InGameGUI* gui = hud ? hud->get_component<InGameGUI>() : nullptr;
    GameObject* panel = gui ? gui->ingame_penel.get() : nullptr;
    if (!panel) return;
    // When play returns this runs while the panel is still hidden, so the controls respond by the
    // time it shows.
    set_controls_responding(*panel, !filming);
    GameObject* bars = bars_of(*hud);
    if (filming) {
        panel->set_active(false);
        // A repeated call during a film finds the bars already there and adds no second pair.
        if (!bars) add_bars(world, *hud);
        return;
    }
    if (bars) world.destroy(*bars);
    if (!gui->is_game_ended && gui->Mode == 0) panel->set_active(true);  // a pause shows it on resuming
}

// Asked by every soldier and vehicle each frame: the gun's own camera director is looked at
// first, the scene searched only without one.
bool last_shot_film_playing(World& world) {
    if (golden_effect_controller::is_golden_bullet) return true;
    const Gun* gun = Gun::instance.get();
    const GameObject* director = gun ? gun->bulletTimeController.get() : nullptr;
    // A director without the controller counts as no film; the scene is not searched then.
    const BulletTimeController* film = director ? director->get_component<BulletTimeController>()
                                                : world.find_object_of_type<BulletTimeController>();
    return film && film->running();
}

}  // namespace fh
