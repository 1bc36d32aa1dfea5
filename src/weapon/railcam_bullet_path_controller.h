#pragma once
// A track that rides along with the bullet: always usable.
#include "weapon/railcam_path_controller.h"

namespace fh {

class RailcamBulletPathController : public RailcamPathController {
public:
    int mask = -1;  // kept for the scene data; the track is never tested against the world

    static void bind(Binding<RailcamBulletPathController>& b);

    bool CheckIfPathISClear(Transform& target, float distance, quat orientation) override;
};

}  // namespace fh
