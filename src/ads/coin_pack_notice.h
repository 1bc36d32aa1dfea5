#pragma once
// The ads object's answer to the coin offer's pack buttons. Coin packs are purchases, and
// this game sells nothing: a pack button says so on the coin offer (its "hint" line, in the
// player's language) and points to the coin video that every coin offer carries. No coins
// are granted here.
#include "engine/core/component.h"

namespace fh {

class coin_pack_notice : public Component {
public:
    ObjectRef coin_panel;  // the coin offer that asked last

    static constexpr const char* notice_key = "coin_packs_not_sold";

    static void bind(Binding<coin_pack_notice>& b);

    void register_coin_panel(GameObject* panel) { coin_panel = ObjectRef(panel); }
    void pack_requested();
    void get_values_of_coins() {}
};

}  // namespace fh
