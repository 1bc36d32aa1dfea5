#pragma once
// The loading panel: loads a scene in the background while its bar fills, holds a ready scene
// for a few frames at 0.98 so the bar is seen to finish, then lets it replace the current one.
#include <string>

#include "engine/core/component.h"

namespace fh {

class Image;

class loading_text : public Component {
public:
    Ref<Image> loading_bar;
    bool loaded = false;  // the new scene may activate
    int counter = 0;      // frames spent holding the bar at 0.98; kept for the panel's life

    static constexpr int hold_frames = 15;
    static constexpr float hold_fill = 0.98f;

    static void bind(Binding<loading_text>& b);

    void on_enable();

    void start_loading(const std::string& scene_name);
    void start_loading_loaded();
    Routine AsynchronousLoad(std::string scene);
};

}  // namespace fh
