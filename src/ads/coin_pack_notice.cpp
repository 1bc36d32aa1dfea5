/*
 * One handler answers each pack message, whichever pack was pressed, and writes to the coin offer
 * that registered last. Before one has registered, or once it is gone, the request is only logged.
 */
#include "ads/coin_pack_notice.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "level/game_names.h"

namespace fh {

void coin_pack_notice::bind(Binding<coin_pack_notice>& b) {
    using C = coin_pack_notice;
    b.op<&C::register_coin_panel>(msg::register_coin_panel).op<&C::get_values_of_coins>(msg::get_values_of_coins);
    for (const Name& pack : msg::buy_cash_pack)
        b.op<&C::pack_requested>(pack);
}

void coin_pack_notice::pack_requested() {
    log_line("a coin pack was asked for: coin packs are not sold");
    GameObject* panel = coin_panel.get();
    if (!panel) return;
    // Only direct children are searched, so the hint line must sit immediately under the panel.
    for (Transform* child : panel->transform().children())
        if (child->game_object().name() == "hint")
            if (Text* t = child->game_object().get_component<Text>()) t->set_key(notice_key);
}

FH_REGISTER_COMPONENT(coin_pack_notice);

}  // namespace fh
