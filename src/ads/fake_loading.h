#pragma once
// The start-up loading bar: fills over `timeToLoad` seconds after it is shown, then lets the
// main menu (loaded meanwhile in the background) replace the start-up scene.
#include "engine/core/component.h"

namespace fh {

class Image;
class preloadingscene;

class fake_loading : public Component {
public:
    float timeToLoad = 5.0f;  // seconds; from the panel's enabling on, the time elapsed
    Ref<Image> buttonToLoad;  // the bar
    bool canRun = false;
    float originalTime = 0;
    Ref<preloadingscene> preloadingscene_script;

    static void bind(Binding<fake_loading>& b);

    void on_enable();
    void update();
};

}  // namespace fh
