/*
 * Carries the price and pack size that the buying code reads from a pressed shop button, and
 * prints the price once at start if a label is set.
 */
#include "menus/purchase_meta.h"

#include <string>

#include "engine/ui/text.h"

namespace fh {

void purchase_meta::bind(Binding<purchase_meta>& b) {
    b.field("price", &purchase_meta::price)
        .range(0, 1e9)
        .field("number_of_items", &purchase_meta::number_of_items)
        .range(0, 1e6)
        .field("text_label", &purchase_meta::text_label);
}

void purchase_meta::start() {
    if (Text* label = text_label.get()) label->set_text(std::to_string(price));
}

FH_REGISTER_COMPONENT(purchase_meta);

}  // namespace fh
