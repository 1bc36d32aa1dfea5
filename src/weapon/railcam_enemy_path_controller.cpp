#include "weapon/railcam_enemy_path_controller.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"

namespace fh {

void RailcamEnemyPathController::bind(Binding<RailcamEnemyPathController>& b) {
    b.base<RailcamPathController>();
    b.field("excludedMasks", &RailcamEnemyPathController::excludedMasks);
}

// The box centre is offset in world axes, not turned with the orientation: the volume is
// laid out for a shot along +Z and only its extents follow the shot's heading.
bool RailcamEnemyPathController::CheckIfPathISClear(Transform& target, float, quat orientation) {
    const BoxCollider* box = boxCollider.get();
    if (!box) return true;
    const vec3 centre = target.position() + box->center();
    const std::vector<Collider*> touching =
        world().system<PhysicsWorld>().overlap_box(centre, box->size() * 0.5f, orientation);
    for (const Collider* c : touching) {
        const GameObject& o = c->game_object();
        if (std::find(excludedMasks.begin(), excludedMasks.end(), o.layer()) == excludedMasks.end()) continue;
        log_line(o.name());
        log_line("not free");
        return false;
    }
    return true;
}

FH_REGISTER_COMPONENT(RailcamEnemyPathController);

}  // namespace fh
