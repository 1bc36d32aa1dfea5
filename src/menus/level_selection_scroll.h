#pragma once
// The level grid's slide: when the grid is shown, its content glides so that the newest
// level comes to rest near a reference point, and a player's drag takes over from it. The
// content goes back where it was when the grid is hidden.
#include <vector>

#include "engine/core/component.h"

namespace fh {

class LevelSelectionScroll : public Component {
public:
    enum class selectType { HORIZONTAL = 0, VERTICAL = 1 };

    // ---- configuration ----
    selectType Scroll_Type = selectType::HORIZONTAL;
    float frames = 20;  // length of the slide
    ObjectRef Com1;     // where the newest level is brought
    ObjectRef panel;    // what moves

    // ---- state ----
    vec3 OriginalPos_PanelObj{0};
    std::vector<ObjectRef> Levels_Unlocked;
    int UnLocked_Level = 1;
    bool start = false;
    float distance = 0;
    vec3 InitalPos{0}, DestPos{0};
    float time_Fac = 0;

    static void bind(Binding<LevelSelectionScroll>& b);

    void on_enable();
    void on_disable();
    void update();

    // A player's drag began: the slide stops where it is.
    void StartDrag();
    // Distance between two objects along the scroll axis, in the panel's units.
    float DistanceX(GameObject* A, GameObject* B) const;
    // Moves the panel with a finger that moved `pixels` on the screen, along the scroll axis
    // only, between its resting place and the point where the last entry reaches `Com1`.
    void drag_by(vec2 pixels);

    // The entry the slide aims at on a grid of chapter `shown_chapter` (0-based): the newest
    // level when that chapter holds it, else the first entry.
    static int target_entry(int levels_unlocked, int shown_chapter);

private:
    Routine slide();
    void set_up_slide();
    // The panel's position `travel` units along the slide's direction from where it rests.
    vec3 along(float travel) const;
    float travelled() const;
    // Pixels per panel unit, for measuring entries on screen.
    float pixels_per_unit() const;

    float span_ = 0;  // how far a drag may take the panel
};

FH_ENUM_NAMES(LevelSelectionScroll::selectType, "HORIZONTAL", "VERTICAL");

}  // namespace fh
