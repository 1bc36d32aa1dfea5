/*
 * Shows one panel of a list and hides the rest, with Curr as the record of the page. On enabling,
 * mark_language may move Curr to the page of the language in use, so it has to run before
 * show_current draws the result. The arrows change Curr and then call show_current too.
 */
#include "menus/lang_handler.h"

#include "engine/core/world.h"
#include "engine/services/localization.h"
#include "level/game_helpers.h"
#include "level/game_names.h"

namespace fh {
void langHandler::bind(Binding<langHandler>& b) {
    b.field("Panels", &langHandler::Panels)
        .field("marks", &langHandler::marks)
        .field("languages_per_page", &langHandler::languages_per_page).at_least(0);
    b.op<&langHandler::NextPressed>("NextPressed").op<&langHandler::PreviousPressed>("PreviousPressed");
}

void langHandler::on_enable() {
    mark_language();
    show_current();
}

void langHandler::mark_language() {
    if (marks.empty()) return;
    const int in_use = world().system<Localization>().language_index();
    for (std::size_t n = 0; n < marks.size(); ++n)
        if (GameObject* o = marks[n].get()) o->set_active(static_cast<int>(n) == in_use);
    if (languages_per_page > 0 && in_use >= 1) {
        // Languages and pages both count from 1: with 6 to a page, language 6 gives 5 / 6 + 1 = 1
        // and language 7 gives 6 / 6 + 1 = 2.
        const int page = (in_use - 1) / languages_per_page + 1;
        // A page past the end of Panels leaves Curr as it was.
        if (page < static_cast<int>(Panels.size())) Curr = page;
    }
}

void langHandler::show_current() {
    for (const ObjectRef& p : Panels)
        if (GameObject* o = p.get()) o->set_active(false);
    if (Curr >= 0 && Curr < static_cast<int>(Panels.size()))
        if (GameObject* o = Panels[static_cast<std::size_t>(Curr)].get()) o->set_active(true);
}

void langHandler::click() { play_ui_sound(world(), msg::play_click_sound); }

void langHandler::NextPressed() {
    click();
    Curr = Curr + 1 >= static_cast<int>(Panels.size()) ? 1 : Curr + 1;
    show_current();
}

void langHandler::PreviousPressed() {
    click();
    Curr = Curr - 1 <= 0 ? static_cast<int>(Panels.size()) - 1 : Curr - 1;
    show_current();
}

FH_REGISTER_COMPONENT(langHandler);

}  // namespace fh
