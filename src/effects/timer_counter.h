#pragma once
// A countdown on a button: its image empties and its label counts whole seconds down in real
// time, then the button goes away. Shown again, it starts from the top.
#include "engine/core/component.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace fh {

class timer_counter : public Component {
public:
    float total_time = 5.0f;  // seconds left
    double end_time = 0;      // real-time marks
    double init_time = 0;
    float max_time = 0;       // the starting value
    Ref<Image> filling_image;
    Ref<Text> counter_text;

    static void bind(Binding<timer_counter>& b);

    void on_enable();
    void update();
    void on_disable();
    void on_destroy();
};

}  // namespace fh
