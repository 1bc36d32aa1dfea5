#include "engine/ui/text.h"

namespace fh {

void Text::bind(Binding<Text>& b) {
    b.base<Graphic>();
    b.field("text", &Text::text);
    b.field("font", &Text::font);
    b.field("font_size", &Text::font_size).range(1, 1000);
    b.field("alignment", &Text::alignment);
    b.op<&Text::set_text>("set_text");
}

FH_REGISTER_COMPONENT(Text);

}  // namespace fh
