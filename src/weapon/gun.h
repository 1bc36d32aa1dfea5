#pragma once
// One weapon model of the player: fires through the screen centre, zooms, counts cartridges,
// cycles the bolt and reloads. Only the selected gun is `Active`; the holder switches them.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/process_static.h"
#include "engine/physics/raycast_hit.h"

namespace fh {

class AudioSource;
class Camera;
class Image;
class LegacyAnimation;
class Slider;
class InGameGUI;
class array_start_pos;
class game_starter;
class FPSController;

class Gun : public Component {
public:
    // The fire cycle. Values are the ones the game has always stored.
    enum class GunState { ready = 0, cooling = 1, bolt = 2, reload_requested = 3, reloading = 4 };

    // Sentinel ammunition counts: a bolt cycle or a semi-auto shot refills the chamber to this,
    // and a sniper rifle starts with it.
    static constexpr int endless_ammo = 999;
    // ---- configuration ----
    // The slow-motion camera director and the flying bullet of a bullet-time shot.
    ObjectRef bulletTimeController;
    TemplateRef bulletPrefab;
    float shootingForce = 0;
    ObjectRef muzzel;  // muzzle flash, carries a ParticleSystem
    bool sniper = false;
    Ref<Image> crosshair;
    bool Active = true;
    TemplateRef Shell;     // ejected case, carries ShellDrop
    // What a shot shows: a tracer from beside the eye to where it went, and where it struck
    // anything but a creature (which bleeds by itself) a puff of dust in the surface's colour,
    // or splinters off wood.
    TemplateRef Tracer, HitDust, HitSplinters;
    ObjectRef ShellSpawn;  // where cases leave the gun
    Ref<Camera> NormalCamera;  // set by the holder
    float FireRate = 0.2f;
    float KickPower = 10;
    std::vector<float> ZoomFOVLists;  // only its length matters
    float CooldownTime = 0.8f;
    float BoltTime = 0.35f;
    bool HideGunWhileZooming = true;
    std::string SoundGunFire, SoundBoltEnd, SoundBoltStart, SoundReloadStart, SoundReloadEnd;
    float MouseSensitive = 1;
    bool SemiAuto = false;
    bool InfinityAmmo = true;
    int Clip = 30;
    int ClipSize = 30;
    int AmmoIn = 50;
    int AmmoPack = 90;
    float MouseSensitiveZoom = 0.5f;
    std::string IdlePose = "Idle";
    std::string ShootPose = "Shoot";
    std::string ReloadPose = "Reload";
    std::string BoltPose = "Bolt";
    ObjectRef zoom_panel;
    ObjectRef golden_bullet_pos;
    TemplateRef golden_bullet_obj;
    Ref<Slider> zoom_slider;
    ObjectRef clip_size_panel;
    ObjectRef head_shot_obj;
    bool spawnGoldenbullet = false;
    int mask = 1 << 8;  // layers the fire ray ignores
    Ref<game_starter> StarterScript;

    // ---- state ----
    bool boltout = false;
    double timefire = 0;     // game clock of the last shot
    GunState gunState = GunState::ready;
    Ref<AudioSource> audiosource;
    Ref<InGameGUI> gui_script;
    float fovTemp = 0;
    double cooldowntime = 0;  // game clock when cooling began
    quat rotationTemp = identity_rotation;
    vec3 positionTemp{0};
    Ref<FPSController> FPSmotor;
    float screen_width_mid = 0, screen_height_mid = 0;
    int bullet_missed = 0;
    float zoom_threshold = 0;
    int clip_size_bullets = 0;
    Ref<array_start_pos> start_pos;
    ObjectRef obj;  // collider object of the last shot's hit

    static inline ProcessStatic<int> IndexZoom{0};
    static inline ProcessStatic<bool> Zooming{false};
    // The field of view of the open (unscoped) view.
    static constexpr float unzoomed_fov = 45;
    static inline ProcessStatic<Ref<Gun>> instance{};

    static void bind(Binding<Gun>& b);

    void awake();
    void start();
    void update();
    void fixed_update();

    void SetActive(bool active);
    void Shoot();
    void Zoom();
    // The scope goes down and its mask with it, so the screen never shows the mask over the
    // wide view (a reload, a restored gun, a gun put away all lower it).
    void lower_scope();
    void ZoomDelta(int plus);
    void Reload();
    void bullet_fired();
    void alarm_enemies();

private:
    void update_crosshair();
    void step_state();
    void step_ready();
    void step_bolt();
    void step_reload_request();
    void step_reloading();
    void update_aim_and_view();
    void follow_time_scale();

    void resolve_shot();
    void show_shot(vec3 from, vec3 direction, const RaycastHit* hit);
    void handle_hit(const RaycastHit& hit);
    bool golden_shot_at(GameObject& body);
    bool start_golden_shot(const RaycastHit& hit, GameObject& body);
    bool start_bullet_time_shot(const RaycastHit& hit);
    void trace_last_shot(const char* kind, vec3 point);
    void count_miss(bool may_complain);
    void eject_case();
    void play_sound(const std::string& clip);
    void show_ammo(int value);
    LegacyAnimation* animation() const;
    std::uint32_t fire_mask() const { return ~static_cast<std::uint32_t>(mask); }
};

}  // namespace fh
