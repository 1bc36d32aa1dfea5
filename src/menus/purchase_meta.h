#pragma once
// What a shop item button sells: its price and how many items come in the pack.
#include "engine/core/component.h"

namespace fh {

class Text;

class purchase_meta : public Component {
public:
    int price = 0;
    int number_of_items = 0;
    Ref<Text> text_label;  // optional: shows the price

    static void bind(Binding<purchase_meta>& b);

    void start();
};

}  // namespace fh
