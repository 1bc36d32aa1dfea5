#pragma once
// A track placed at the target for the final shot. It may be used only when its box volume,
// set at the target and turned with the shot, touches nothing on an excluded layer.
#include <vector>

#include "weapon/railcam_path_controller.h"

namespace fh {

class RailcamEnemyPathController : public RailcamPathController {
public:
    std::vector<int> excludedMasks;  // layer numbers, not bits

    static void bind(Binding<RailcamEnemyPathController>& b);

    bool CheckIfPathISClear(Transform& target, float distance, quat orientation) override;
};

}  // namespace fh
