#pragma once
// Frame-rate meter on a text label. It shows the rate in development builds and, in every
// build, adds each measured interval to process-wide totals that the level end stores.
#include "engine/core/component.h"
#include "engine/core/process_static.h"

namespace fh {

class HUDFPS : public Component {
public:
    float updateInterval = 1.0f;  // seconds per measurement

    double accum = 0;
    double frames = 0;
    double timeleft = 0;

    static inline ProcessStatic<double> frame_rates{0};    // sum of the measured rates
    static inline ProcessStatic<double> frame_counter{0};  // number of measurements

    static void bind(Binding<HUDFPS>& b);

    void start();
    void update();

private:
    void finish_interval();
};

}  // namespace fh
