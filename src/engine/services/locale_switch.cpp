/*
 * Passes language changes from data on to the world's Localization, which holds the list and the
 * current choice.
 */
#include "engine/services/locale_switch.h"

#include "engine/core/world.h"
#include "engine/services/localization.h"

namespace fh {

void LocaleSwitch::bind(Binding<LocaleSwitch>& b) {
    b.op<&LocaleSwitch::set_language>("set_language")
        .op<&LocaleSwitch::set_language_index>("set_language_index")
        .op<&LocaleSwitch::next_language>("next_language")
        .op<&LocaleSwitch::previous_language>("previous_language");
}

void LocaleSwitch::set_language(std::string code) { world().system<Localization>().set_language(code); }

void LocaleSwitch::set_language_index(int number) { world().system<Localization>().set_language_index(number); }

void LocaleSwitch::next_language() {
    Localization& loc = world().system<Localization>();
    const int n = static_cast<int>(loc.tables().size());
    // The 1-based index serves as the next 0-based one: with three languages, 2 gives 3 and 3
    // gives 1. Localization keeps at least one table, so n is not zero.
    loc.set_language_index(loc.language_index() % n + 1);
}

void LocaleSwitch::previous_language() {
    Localization& loc = world().system<Localization>();
    const int n = static_cast<int>(loc.tables().size());
    // Adding n keeps the sum from going negative: with three languages, 1 gives (1 + 3 - 2) % 3 +
    // 1 = 3.
    loc.set_language_index((loc.language_index() + n - 2) % n + 1);
}

FH_REGISTER_COMPONENT(LocaleSwitch);

}  // namespace fh
