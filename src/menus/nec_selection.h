#pragma once
// The coin offer: shown when coins run short. It lists the coin packs and forwards a pack
// request to the ads object, which answers it; the panel grants nothing by itself.
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace fh {

class Text;

class nec_selection : public Component {
public:
    std::vector<int> coins_count;         // coins of each pack, in order
    std::vector<std::string> buy_prices;  // price text of each pack, shown unchanged
    std::vector<Ref<Text>> pack_coins_text_fields;
    std::vector<Ref<Text>> pack_price_text_fields;
    ObjectRef prev_panel;
    ObjectRef ads_obj;

    static void bind(Binding<nec_selection>& b);

    void awake();
    void start();

    void set_prev_panel(GameObject* setter_obj);
    void assign_values();
    void show_val();
    void ok_pressed();
    void buy_coins_pack_one();
    void buy_coins_pack_two();
    void buy_coins_pack_three();
    void buy_coins_pack_fourth();
    void buy_coins_pack_fifth();

private:
    GameObject* find_ads();
    void request_pack(int pack);
};

}  // namespace fh
