#pragma once
// Routes touches to the widget tree and holds the selected object. Each frame, right after
// the input is read: a touch that begins over the topmost live raycast-target graphic goes
// to the interactable button or slider at or above it, which keeps it until the finger
// lifts; touching anything else clears the selection.
#include <cstdint>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/world_system.h"

namespace fh {

class GameObject;
class Graphic;
class Input;
class Selectable;

// A widget's draw order as a sortable key: canvas order, then the root's creation, then
// sibling places down the hierarchy. Later keys draw on top; a child draws over its parent.
void ui_draw_key(const GameObject& object, std::vector<std::int64_t>& key);

class EventSystem : public WorldSystem {
public:
    static constexpr SystemOrder frame_order = SystemOrder::ui_events;
    explicit EventSystem(World& world);

    GameObject* current_selected_game_object() const { return selected_.get(); }
    void set_selected_game_object(GameObject* object) { selected_ = ObjectRef(object); }

    // The finger is over a raycast-target widget this frame (so aiming can ignore it).
    bool is_pointer_over_ui(int finger_id) const;
    // The finger came down on a widget; it stays the UI's until it lifts.
    bool touch_began_over_ui(int finger_id) const;
    // A finger that began on this widget is still down.
    bool is_held(const Selectable& widget) const;

    // The topmost live raycast-target graphic at a screen point (pixels, bottom-left), or null.
    Graphic* raycast(vec2 screen_point) const;
    // The selectable at or above a graphic that takes its touches, or null.
    static Selectable* handler_of(const Graphic& graphic);

    // Live graphics, kept by their on_enable and on_disable.
    const std::vector<Graphic*>& graphics() const { return graphics_; }
    void add_graphic(Graphic& g);
    void remove_graphic(Graphic& g);

    void on_input() override;

private:
    struct Pointer {
        int finger_id = 0;
        Ref<Selectable> target;
        bool over_ui = false;
        bool began_over_ui = false;
        bool seen = false;
    };

    Pointer& pointer(int finger_id);
    const Pointer* find_pointer(int finger_id) const;

    Input& input_;
    ObjectRef selected_;
    std::vector<Pointer> pointers_;
    std::vector<Graphic*> graphics_;
    mutable std::vector<std::int64_t> best_key_, key_;  // raycast scratch
};

}  // namespace fh
