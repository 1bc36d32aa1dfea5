/*
 * Slides the level grid's panel along one axis and lets a drag take over. Enabling records the
 * resting position and starts a routine that waits a frame, then set_up_slide measures the
 * distances and sets start, and update moves the panel a step per frame until time_Fac passes 1.
 * StartDrag clears start, after which drag_by places the panel itself. Slide and drag both express
 * positions as travel from OriginalPos_PanelObj through along, and on_disable restores that
 * position, so the next showing starts from rest.
 */
#include "menus/level_selection_scroll.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/services/pref_store.h"
#include "engine/ui/rect_transform.h"
#include "level/game_helpers.h"
#include "level/game_names.h"
#include "menus/level_selection_locking.h"
#include "menus/mission_sel_locking.h"

namespace fh {

// The step of the slide is 1 / frames, hence the lower limit of 1 on frames.
void LevelSelectionScroll::bind(Binding<LevelSelectionScroll>& b) {
    b.field("Scroll_Type", &LevelSelectionScroll::Scroll_Type)
        .field("frames", &LevelSelectionScroll::frames)
        .range(1, 1000)
        .field("Com1", &LevelSelectionScroll::Com1)
        .field("panel", &LevelSelectionScroll::panel);
    b.op<&LevelSelectionScroll::StartDrag>("StartDrag");
}

int LevelSelectionScroll::target_entry(int levels_unlocked, int shown_chapter) {
    const int per = mission_sel_locking::levels_in_mission;
    // Progress in another chapter, or none at all, aims at entry 1. With 21 levels to a chapter
    // and 25 unlocked, chapter 1 matches because 24 / 21 = 1, and the entry is 25 - 21 = 4.
    if (levels_unlocked < 1 || (levels_unlocked - 1) / per != shown_chapter) return 1;
    return levels_unlocked - per * shown_chapter;
}

void LevelSelectionScroll::on_enable() {
    start = false;
    // Recorded here as well as in set_up_slide, so that hiding the grid before the routine has run
    // still restores the right position.
    if (const GameObject* p = panel.get()) OriginalPos_PanelObj = p->transform().local_position();
    start_routine(slide());
}

void LevelSelectionScroll::on_disable() {
    start = false;
    if (GameObject* p = panel.get()) p->transform().set_local_position(OriginalPos_PanelObj);
}

// One frame late, so that the grid has drawn its locks and every entry has its place.
Routine LevelSelectionScroll::slide() {
    co_await next_frame();
    set_up_slide();
}

void LevelSelectionScroll::set_up_slide() {
    GameObject* p = panel.get();
    const auto* grid = game_object().get_component_in_parent<level_selection_locking>();
    if (!p || !grid || grid->unlocked_levels.empty()) return;
    // Starts one step in, so the first update already moves the panel: with 20 frames, time_Fac
    // begins at 0.05.
    time_Fac = 1.f / frames;
    OriginalPos_PanelObj = InitalPos = p->transform().local_position();
    Levels_Unlocked = grid->unlocked_levels;
    const int last = static_cast<int>(Levels_Unlocked.size()) - 1;
    const int U = world().system<PrefStore>().get_int(key::levels_unlocked);
    UnLocked_Level = std::min(target_entry(U, grid->mission_selected), last);
    // A level the grid keeps locked (it has no layout yet) is not the one to bring forward.
    while (UnLocked_Level > 1 && !is_shown(Levels_Unlocked[static_cast<std::size_t>(UnLocked_Level)])) --UnLocked_Level;
    // The last entry's distance limits a drag, while the chosen entry's distance sets where the
    // slide ends.
    span_ = DistanceX(Com1.get(), Levels_Unlocked[static_cast<std::size_t>(last)].get());
    distance = DistanceX(Com1.get(), Levels_Unlocked[static_cast<std::size_t>(UnLocked_Level)].get());
    DestPos = along(distance);
    start = true;
}

void LevelSelectionScroll::update() {
    if (!start) return;
    if (time_Fac > 1) {
        start = false;
        return;
    }
    if (GameObject* p = panel.get())
        p->transform().set_local_position(glm::mix(InitalPos, DestPos, std::clamp(time_Fac, 0.f, 1.f)));
    time_Fac += 1.f / frames;
}

void LevelSelectionScroll::StartDrag() { start = false; }

void LevelSelectionScroll::drag_by(vec2 pixels) {
    GameObject* p = panel.get();
    if (!p) return;
    const float units = (Scroll_Type == selectType::HORIZONTAL ? pixels.x : pixels.y) / pixels_per_unit();
    // The slide travels left or up; a drag to the right undoes it, one upwards adds to it.
    const float towards_slide = Scroll_Type == selectType::HORIZONTAL ? -units : units;
    // Works from the panel's present place, so a drag that interrupts the slide carries on from
    // there. The clamp stops it at rest on one side and at span_ on the other; with a span_ of
    // 300, a travel of 290 plus 25 ends at 300.
    p->transform().set_local_position(along(std::clamp(travelled() + towards_slide, 0.f, span_)));
}

vec3 LevelSelectionScroll::along(float travel) const {
    const vec3 direction = Scroll_Type == selectType::HORIZONTAL ? vec3(-1, 0, 0) : vec3(0, 1, 0);
    return OriginalPos_PanelObj + direction * travel;
}

float LevelSelectionScroll::travelled() const {
    const GameObject* p = panel.get();
    if (!p) return 0;
    // The inverse of along: a horizontal panel that sits 40 units left of its rest has moved.x =
    // -40 and has travelled 40.
    const vec3 moved = p->transform().local_position() - OriginalPos_PanelObj;
    return Scroll_Type == selectType::HORIZONTAL ? -moved.x : moved.y;
}

float LevelSelectionScroll::pixels_per_unit() const {
    const GameObject* p = panel.get();
    const RectTransform* rect = p ? p->get_component<RectTransform>() : nullptr;
    if (!rect) return 1;
    // The ratio of screen width to the panel's own width; a panel 800 units wide that covers 1600
    // pixels gives 2. A width of 0 falls back to 1 to avoid the division.
    const float units = rect->rect_size().x;
    return units > 0 ? rect->screen_rect().width / units : 1.f;
}

float LevelSelectionScroll::DistanceX(GameObject* A, GameObject* B) const {
    if (!A || !B) return 0;
    const int axis = Scroll_Type == selectType::HORIZONTAL ? 0 : 1;
    const RectTransform* ra = A->get_component<RectTransform>();
    const RectTransform* rb = B->get_component<RectTransform>();
    // Widgets are placed by their rectangles, not by their transforms' positions.
    if (ra && rb) return std::abs(ra->screen_rect().center()[axis] - rb->screen_rect().center()[axis]) / pixels_per_unit();
    return std::abs(A->transform().position()[axis] - B->transform().position()[axis]);
}

FH_REGISTER_COMPONENT(LevelSelectionScroll);

}  // namespace fh
