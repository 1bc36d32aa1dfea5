#pragma once
// The player's gun holder: owns the guns, keeps exactly the selected one active and forwards
// the fire, zoom and reload input to it. It also keeps the player's breath: while the breath
// button is held with the scope up the aim stops drifting, for at most breath_hold_time
// seconds of game time. Then the breath runs out: a heartbeat sounds, the meter on the button
// turns red and the aim wavers harder until the breath has fully come back.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/process_static.h"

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
    ObjectRef breath_button;      // held to hold the breath (a Button)
    ObjectRef breath_meter;       // a filled Image showing the breath left
    float breath_hold_time = 4;   // seconds of holding from a full breath
    float breath_recover_time = 3;  // seconds from empty back to full
    std::string breath_out_sound;  // played on the view camera's audio source when it runs out
    float breath = 1;              // 0..1 left
    bool winded = false;           // ran out; holding is refused until the breath is full again

    static inline ProcessStatic<Ref<GunHanddle>> instance{};

    static void bind(Binding<GunHanddle>& b);

    void awake();
    void on_enable();
    void start();
    void update();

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
    void show_breath();
    int breath_mult_ = 1;  // what the aim was last told
    bool set_up_done_ = false;
};

}  // namespace fh
