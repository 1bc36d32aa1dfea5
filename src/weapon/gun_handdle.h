#pragma once
// The player's gun holder: owns the guns, keeps exactly the selected one active and forwards
// the fire, zoom and reload input to it.
#include <vector>

#include "engine/core/component.h"

namespace fh {

class Camera;
class Gun;

class GunHanddle : public Component {
public:
    // Golden shots use the flying bullet and its slow-motion camera instead of the effect.
    bool useNewGoldenBullet = false;
    Ref<Camera> FPScamera;
    std::vector<Ref<Gun>> Guns;  // the holder's children when left empty
    int GunIndex = 0;
    Ref<Gun> CurrentGun;
    int temp = 0;  // weapon number last read from the selection

    static inline Ref<GunHanddle> instance;
    static void reset_statics();

    static void bind(Binding<GunHanddle>& b);

    void awake();
    void on_enable();
    void start();
    void update() {}

    void Shoot();
    void Zoom();
    void ZoomAdjust(int delta);
    void Reload();
    void SwitchGun(int index);
    void SwitchGun();
    void HoldBreath(int noiseMult);
    void hide_gun();
    void Hide(GameObject* target, bool hidden) {
        (void)target;
        (void)hidden;
    }

private:
    void set_up();
    bool set_up_done_ = false;
};

}  // namespace fh
