/*
 * Passes the player's fire, zoom and reload input to the one selected gun and runs the breath that
 * steadies the aim. Selection goes through SwitchGun(int), which puts the guns away before raising
 * the chosen one; the forwarding calls do nothing until it has set CurrentGun. set_up must come
 * first, since it fills the gun list and gives the guns their camera. Each frame update spends or
 * restores breath and sends the aim a new drift multiplier through HoldBreath, using the
 * Gun::Zooming flag that the guns share.
 */
#include "weapon/gun_handdle.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "level/game_data.h"
#include "level/game_names.h"
#include "weapon/fps_controller.h"
#include "weapon/gun.h"

namespace fh {

void GunHanddle::bind(Binding<GunHanddle>& b) {
    b.field("useNewGoldenBullet", &GunHanddle::useNewGoldenBullet)
        .field("FPScamera", &GunHanddle::FPScamera)
        .field("Guns", &GunHanddle::Guns)
        .field("GunIndex", &GunHanddle::GunIndex)
        .field("breath_button", &GunHanddle::breath_button)
        .field("breath_meter", &GunHanddle::breath_meter)
        .field("breath_hold_time", &GunHanddle::breath_hold_time)
        .field("breath_recover_time", &GunHanddle::breath_recover_time)
        .field("breath_out_sound", &GunHanddle::breath_out_sound);
    // SwitchGun is overloaded, so the casts pick one version each, and the version without
    // arguments gets a name of its own to stay reachable.
    b.op<&GunHanddle::Shoot>("Shoot")
        .op<&GunHanddle::Zoom>("Zoom")
        .op<&GunHanddle::ZoomAdjust>("ZoomAdjust")
        .op<&GunHanddle::Reload>("Reload")
        .op<static_cast<void (GunHanddle::*)(int)>(&GunHanddle::SwitchGun)>("SwitchGun")
        .op<static_cast<void (GunHanddle::*)()>(&GunHanddle::SwitchGun)>("SwitchGunToggle")
        .op<&GunHanddle::HoldBreath>("HoldBreath")
        .op<&GunHanddle::hide_gun>(msg::hide_gun);
}

void GunHanddle::awake() { instance = this; }

// The guns are wired on the first frame (after every gun has woken up) and again on every
// later enable, so a holder switched back on re-selects the stored weapon.
void GunHanddle::on_enable() {
    // An enable that comes before start is skipped here, because start does that first set-up
    // itself.
    if (set_up_done_) set_up();
}

void GunHanddle::start() {
    set_up_done_ = true;
    set_up();
}

void GunHanddle::set_up() {
    // Searched only while the list is empty, so running set_up again on a later enable adds no
    // duplicates.
    if (Guns.empty()) {
        std::vector<Gun*> found;
        game_object().get_components_in_children(found, true);
        for (Gun* g : found) Guns.emplace_back(g);
    }
    Camera* cam = FPScamera.get();
    for (const Ref<Gun>& ref : Guns) {
        Gun* gun = ref.get();
        if (!gun) continue;
        gun->NormalCamera = cam;
        if (cam) gun->fovTemp = cam->field_of_view;
    }
    temp = game_data::Instance(world())->ist_weapon_no();
    SwitchGun(temp);
}

void GunHanddle::Shoot() {
    if (Gun* g = CurrentGun.get()) g->Shoot();
}

void GunHanddle::Zoom() {
    if (Gun* g = CurrentGun.get()) g->Zoom();
}

void GunHanddle::ZoomAdjust(int delta) {
    if (Gun* g = CurrentGun.get()) g->ZoomDelta(delta);
}

void GunHanddle::Reload() {
    // Only a ready gun takes the request; one made while it cools, cycles the bolt or reloads is
    // dropped, not queued.
    if (Gun* g = CurrentGun.get(); g && g->gunState == Gun::GunState::ready)
        g->gunState = Gun::GunState::reload_requested;
}

void GunHanddle::SwitchGun(int index) {
    Camera* cam = FPScamera.get();
    // Without a working view camera the selection stays exactly as it was.
    if (!cam || !cam->is_active_and_enabled()) return;
    for (const Ref<Gun>& ref : Guns)
        if (Gun* g = ref.get()) g->SetActive(false);
    if (index < 0 || index >= static_cast<int>(Guns.size())) return;
    Gun* chosen = Guns[static_cast<std::size_t>(index)].get();
    if (!chosen) return;
    GunIndex = index;
    CurrentGun = chosen;
    chosen->SetActive(true);
}

void GunHanddle::SwitchGun() {
    // With weapon 2 stored and in hand, temp and GunIndex are both 2, so gun 0 comes out. The next
    // call finds 2 against 0, reads the stored number again and returns to it.
    if (temp == GunIndex) {
        SwitchGun(0);
        return;
    }
    temp = game_data::Instance(world())->ist_weapon_no();
    SwitchGun(temp);
}

void GunHanddle::HoldBreath(int noiseMult) {
    Gun* g = CurrentGun.get();
    if (!g) return;
    if (FPSController* aim = g->FPSmotor.get()) aim->breathHolderValtarget = static_cast<float>(noiseMult);
}

// The drift multiplier: 0 holds the aim still, 1 is normal breathing, 2 is the gasp after the
// breath ran out. It only goes to the aim when it changes, so HoldBreath called by name still
// has its say.
void GunHanddle::update() {
    const GameObject* bo = breath_button.get();
    const Button* button = bo && bo->active_in_hierarchy() ? bo->get_component<Button>() : nullptr;
    const bool holding = button && button->pressed() && Gun::Zooming && !winded;
    const float dt = time().delta;
    if (holding) {
        // With 4 seconds of hold time a 0.02 second frame costs 0.005 of the breath. The floor of
        // 0.01 keeps a zero setting from dividing by zero.
        breath -= dt / std::max(breath_hold_time, 0.01f);
        if (breath <= 0) {
            breath = 0;
            // From the next frame on this refuses holding, so the sound plays once for each time
            // the breath runs out.
            winded = true;
            if (Camera* cam = FPScamera.get())
                if (AudioSource* src = cam->game_object().get_component<AudioSource>(); src && !breath_out_sound.empty())
                    src->play_one_shot(breath_out_sound, 1);
        }
    } else {
        breath = std::min(1.f, breath + dt / std::max(breath_recover_time, 0.01f));
        // Letting go early never sets winded, so a partly recovered breath can be held again at
        // once.
        if (breath >= 1) winded = false;
    }
    // Winded is tested first because holding is still true on the very frame the breath runs out.
    const int mult = winded ? 2 : holding && breath > 0 ? 0 : 1;
    if (mult != breath_mult_) {
        breath_mult_ = mult;
        HoldBreath(mult);
    }
    show_breath();
}

void GunHanddle::show_breath() {
    GameObject* mo = breath_meter.get();
    Image* meter = mo ? mo->get_component<Image>() : nullptr;
    if (!meter) return;
    meter->set_fill_amount(breath);
    meter->color = winded ? Color(0.9f, 0.15f, 0.1f, 0.9f) : Color(0.55f, 0.8f, 1, 0.9f);
}

void GunHanddle::hide_gun() {
    Gun::Zooming = false;
    if (Gun* g = CurrentGun.get()) {
        g->lower_scope();
        g->game_object().set_active(false);
    }
}

FH_REGISTER_COMPONENT(GunHanddle);

}  // namespace fh
