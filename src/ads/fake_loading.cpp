/*
 * Fills a bar from frame time and calls now_start on the preloading script once the time is up.
 * on_enable resets the bar and arms canRun; update disarms it before the call, so one enabling
 * gives one start.
 */
#include "ads/fake_loading.h"

#include "ads/preloadingscene.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"

namespace fh {

void fake_loading::bind(Binding<fake_loading>& b) {
    b.field("timeToLoad", &fake_loading::timeToLoad)
        .range(0, 600)
        .field("buttonToLoad", &fake_loading::buttonToLoad)
        .field("preloadingscene_script", &fake_loading::preloadingscene_script);
}

void fake_loading::on_enable() {
    if (Image* bar = buttonToLoad.get()) {
        bar->image_type = ImageType::Filled;
        bar->set_fill_amount(0);
    }
    canRun = true;
    // The duration moves to originalTime because timeToLoad becomes the elapsed time, counting up
    // from 0.
    originalTime = timeToLoad;
    timeToLoad = 0;
}

void fake_loading::update() {
    if (!canRun) return;
    timeToLoad += time().delta;
    // With 2 of 5 seconds gone the bar stands at 0.4. A duration of 0 shows a full bar instead of
    // dividing by zero.
    if (Image* bar = buttonToLoad.get()) bar->set_fill_amount(originalTime > 0 ? timeToLoad / originalTime : 1.f);
    if (timeToLoad <= originalTime) return;
    canRun = false;
    if (preloadingscene* scene = preloadingscene_script.get()) scene->now_start();
}

FH_REGISTER_COMPONENT(fake_loading);

}  // namespace fh
