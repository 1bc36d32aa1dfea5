/*
 * Runs one gun: aiming marker, zoom, ammunition, animation, the shot and what it hits. Each update
 * of an active gun lets step_state advance gunState by time or animation progress, and Shoot is
 * accepted only in the ready state. A shot casts a ray through the screen centre in resolve_shot,
 * show_shot draws it, and handle_hit sorts it into blocker, golden shot, enemy hit or miss. The
 * controller, HUD and audio source are looked up in start and tested where they are used, since
 * they may be absent. The sway in fixed_update moves around the resting pose stored in awake.
 */
#include "weapon/gun.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/legacy_animation.h"
#include "engine/audio/audio_source.h"
#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/object_template.h"
#include "engine/services/pref_store.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/visual/particle_system.h"
#include "engine/visual/surface.h"
#include "creatures/bird_movement_1.h"
#include "creatures/enemy_damage.h"
#include "level/array_start_pos.h"
#include "level/game_data.h"
#include "level/game_names.h"
#include "level/game_starter.h"
#include "level/in_game_gui.h"
#include "level/game_helpers.h"
#include "weapon/bullet.h"
#include "weapon/bullet_manager.h"
#include "weapon/bullet_time_controller.h"
#include "weapon/character_motor.h"
#include "weapon/fps_controller.h"
#include "weapon/gun_handdle.h"

namespace fh {

namespace {

constexpr float aim_marker_range = 5000;
constexpr float fire_range = 2000;
// Everything but the shot_through layer, so the marker judges what lies behind such objects.
constexpr std::uint32_t aim_marker_mask = ~layer_bit(layer::shot_through);
constexpr int body_damage = 50;
constexpr int head_damage = 150;
// The sniper rifle's start-up count adds this many spare cartridges to the level's elements.
constexpr int spare_sniper_cartridges = 2;
// The zoomed field of view: |zoom_base_fov - slider x range|,
// the range growing by zoom_range_per_level for each zoom level of the selected weapon.
constexpr float zoom_base_fov = 25;
constexpr float zoom_range_per_level = 5;
constexpr float zoom_range_base = 15;
// Bolt and reload animations count as done past this normalised time.
constexpr float animation_done = 0.9f;
constexpr float pose_cross_fade = 0.5f;  // seconds into the bolt and reload poses
// The camera rolls as the bolt opens, then back a little as the case flies, while zoomed.
constexpr vec3 bolt_open_roll(0, 0, 20);
constexpr float bolt_open_stun = 0.2f;
constexpr vec3 case_out_roll(0, 0, -5);
constexpr float case_out_stun = 0.1f;
constexpr float min_pitch = 0.5f;  // the gun's sounds never drop below half pitch
// Ejected cases: pushed out to the right, spun, and cleared away.
constexpr float case_push = 2;
constexpr float case_spin = 10;
constexpr float case_lifetime = 5;
// Weapon sway by the player's speed: frequency and amplitude of the bob per speed band.
constexpr float sway_speed_cap = 10;
constexpr float sway_easing = 4;
constexpr float sway_turn_easing = 3;
constexpr float sway_roll_per_move = 7;

GameObject& root_of(GameObject& o) { return o.transform().root().game_object(); }

// Also true for an untagged part whose root is an enemy soldier. The Enemy tag counts on the body
// alone, not on its root.
bool is_target(GameObject& body) {
    return body.compare_tag(tag::Enemy) || body.compare_tag(tag::enemy_soldier) ||
           root_of(body).compare_tag(tag::enemy_soldier);
}

void tell_voice(World& world, Name message) {
    if (GameObject* voice = world.find_with_tag(tag::interactive_sound)) voice->send_message(message);
}

// A uniformly drawn rotation (Shoemake), from the runtime's own generator so runs repeat.
quat random_rotation(Random& r) {
    // u1 shares the unit length between two pairs, as a² + b² = (1 - u1) + u1 = 1, and u2 and u3
    // are the angles within them; normalising only removes rounding. The draws are separate
    // declarators, whose order is fixed, so the same generator state gives the same rotation.
    const float u1 = r.range_float(0, 1), u2 = r.range_float(0, 1), u3 = r.range_float(0, 1);
    const float two_pi = 6.2831853f;
    const float a = std::sqrt(1 - u1), b = std::sqrt(u1);
    return glm::normalize(quat(b * std::cos(two_pi * u3), a * std::sin(two_pi * u2), a * std::cos(two_pi * u2),
                               b * std::sin(two_pi * u3)));
}

// The centre ray of the main camera; false without one.
bool centre_ray(World& world, float x, float y, Ray& out) {
    Camera* cam = Camera::main(world);
    if (!cam) return false;
    out = cam->screen_point_to_ray(vec2(x, y));
    return true;
}

TraceValue path_or_null(const GameObject* o) { return o ? TraceValue(o->path()) : TraceValue(nullptr); }

// ---- the HUD and the level builder, as the gun uses them ----

void show_sniper_items(const Ref<InGameGUI>& hud, bool sniper) {
    InGameGUI* gui = hud.get();
    if (!gui) return;
    for (const ObjectRef& o : gui->sniper_item_on) set_shown(o, sniper);
    // The off list is only ever hidden here; for a gun that is no sniper its items keep whatever
    // state they have.
    if (sniper)
        for (const ObjectRef& o : gui->sniper_item_off) set_shown(o, false);
}

Text* ammo_label(const Ref<InGameGUI>& hud) {
    InGameGUI* gui = hud.get();
    return gui ? gui->ammo_text.get() : nullptr;
}

void hide_first_hint(const Ref<game_starter>& builder) {
    game_starter* starter = builder.get();
    InGameGUI* gui = starter ? starter->GuiScript.get() : nullptr;
    if (gui)
        gui->ToggleTut00(false);
    else
        log_line("gun has no level builder with a HUD to hide the first hint");
}

void start_chase(const Ref<game_starter>& builder) {
    if (game_starter* starter = builder.get())
        starter->SpawnChasingEnemies();
    else
        log_line("gun has no level builder to start the chase");
}

int level_element_count(const array_start_pos* layout) {
    return layout ? static_cast<int>(layout->level_elements.size()) : 0;
}

}  // namespace

void Gun::bind(Binding<Gun>& b) {
    b.field("bulletTimeController", &Gun::bulletTimeController)
        .field("bulletPrefab", &Gun::bulletPrefab)
        .field("shootingForce", &Gun::shootingForce)
        .field("muzzel", &Gun::muzzel)
        .field("sniper", &Gun::sniper)
        .field("crosshair", &Gun::crosshair)
        .field("Active", &Gun::Active)
        .field("Shell", &Gun::Shell)
        .field("ShellSpawn", &Gun::ShellSpawn)
        .field("Tracer", &Gun::Tracer)
        .field("HitDust", &Gun::HitDust)
        .field("HitSplinters", &Gun::HitSplinters)
        .field("NormalCamera", &Gun::NormalCamera)
        .field("FireRate", &Gun::FireRate).at_least(0)
        .field("KickPower", &Gun::KickPower)
        .field("ZoomFOVLists", &Gun::ZoomFOVLists)
        .field("CooldownTime", &Gun::CooldownTime)
        .field("BoltTime", &Gun::BoltTime)
        .field("HideGunWhileZooming", &Gun::HideGunWhileZooming)
        .field("SoundGunFire", &Gun::SoundGunFire)
        .field("SoundBoltEnd", &Gun::SoundBoltEnd)
        .field("SoundBoltStart", &Gun::SoundBoltStart)
        .field("SoundReloadStart", &Gun::SoundReloadStart)
        .field("SoundReloadEnd", &Gun::SoundReloadEnd)
        .field("MouseSensitive", &Gun::MouseSensitive)
        .field("SemiAuto", &Gun::SemiAuto)
        .field("InfinityAmmo", &Gun::InfinityAmmo)
        .field("Clip", &Gun::Clip)
        .field("ClipSize", &Gun::ClipSize)
        .field("AmmoIn", &Gun::AmmoIn)
        .field("AmmoPack", &Gun::AmmoPack)
        .field("MouseSensitiveZoom", &Gun::MouseSensitiveZoom)
        .field("IdlePose", &Gun::IdlePose)
        .field("ShootPose", &Gun::ShootPose)
        .field("ReloadPose", &Gun::ReloadPose)
        .field("BoltPose", &Gun::BoltPose)
        .field("zoom_panel", &Gun::zoom_panel)
        .field("golden_bullet_pos", &Gun::golden_bullet_pos)
        .field("golden_bullet_obj", &Gun::golden_bullet_obj)
        .field("zoom_slider", &Gun::zoom_slider)
        .field("clip_size_panel", &Gun::clip_size_panel)
        .field("head_shot_obj", &Gun::head_shot_obj)
        .field("spawnGoldenbullet", &Gun::spawnGoldenbullet)
        .field("mask", &Gun::mask)
        .field("StarterScript", &Gun::StarterScript);
    b.op<&Gun::SetActive>("SetActive")
        .op<&Gun::Shoot>("Shoot")
        .op<&Gun::Zoom>("Zoom")
        .op<&Gun::ZoomDelta>("ZoomDelta")
        .op<&Gun::Reload>("Reload")
        .op<&Gun::bullet_fired>("bullet_fired")
        .op<&Gun::alarm_enemies>("alarm_enemies");
}

// Looked up on each call, and null when the object has no animation. update() tests it before
// step_state, which is why the step methods use the result unchecked.
LegacyAnimation* Gun::animation() const { return game_object().get_component<LegacyAnimation>(); }

// ---- start-up ----------------------------------------------------------------------------

void Gun::awake() {
    instance = this;
    // The resting pose that fixed_update sways around, stored before any sway has moved the gun.
    rotationTemp = transform().local_rotation();
    positionTemp = transform().local_position();
    bullet_missed = 0;
}

void Gun::start() {
    World& w = world();
    if (GameObject* env = w.find_with_tag(tag::env)) start_pos = env->get_component<array_start_pos>();
    if (GameObject* hud = w.find_with_tag(tag::ingamegui)) gui_script = hud->get_component<InGameGUI>();

    // The state machine waits on animation progress, so the clips must advance even when the gun
    // is out of view; otherwise a bolt or reload would stall there.
    if (LegacyAnimation* anim = animation()) anim->animate_when_off_screen = true;
    FPSmotor = root_of(game_object()).get_component_in_children<FPSController>(true);

    lower_scope();
    audiosource = game_object().get_component<AudioSource>();
    // Kept so that SetActive can give the camera its own field of view back.
    if (Camera* cam = NormalCamera.get()) fovTemp = cam->field_of_view;

    show_sniper_items(gui_script, sniper);
    if (sniper) {
        AmmoIn = std::min(AmmoIn, 1);
        clip_size_bullets =
            game_data::Instance(w)->ist_clip_size + level_element_count(start_pos.get()) + spare_sniper_cartridges;
        // The label gets the counted total before both fields are overwritten with the endless
        // value: a clip size of 5 and 8 level elements show 5 + 8 + 2 = 15. It stays until
        // bullet_fired writes AmmoIn over it.
        show_ammo(clip_size_bullets);
        clip_size_bullets = endless_ammo;
        AmmoIn = endless_ammo;
    }

    const Screen& screen = w.system<Screen>();
    // Whole-number halves: 1920 x 1080 gives 960 and 540. The marker and the shot both aim through
    // this point, so they agree on what is in the centre.
    screen_width_mid = static_cast<float>(screen.width() / 2);
    screen_height_mid = static_cast<float>(screen.height() / 2);
    zoom_threshold = static_cast<float>(game_data::Instance(w)->zoom) * zoom_range_per_level + zoom_range_base;
}

// ---- per frame ---------------------------------------------------------------------------

void Gun::update() {
    update_crosshair();

    FPSController* aim = FPSmotor.get();
    Camera* cam = NormalCamera.get();
    if (HideGunWhileZooming && aim && cam && cam->enabled()) aim->HideGun(!Zooming);

    // A gun that is not active, or has no animation, still updates the marker and the hiding
    // above, but its state, zoom and pitch stand still.
    if (!animation() || !Active) return;
    step_state();
    update_aim_and_view();
    follow_time_scale();
}

void Gun::update_crosshair() {
    Ray ray;
    if (!centre_ray(world(), screen_width_mid, screen_height_mid, ray)) return;
    auto hit = world().system<PhysicsWorld>().raycast(ray.origin, ray.direction, aim_marker_range, aim_marker_mask);
    Image* mark = crosshair.get();
    // With nothing under the centre the marker keeps its last colour.
    if (!hit || !mark) return;
    GameObject& body = *hit->body;
    // Explosion barrels turn the marker red as well, although handle_hit counts a shot at one as a
    // miss.
    const bool enemy = root_of(body).compare_tag(tag::enemy_soldier) || body.compare_tag(tag::Enemy) ||
                       body.compare_tag(tag::explosion_barrel);
    mark->color = enemy ? Color(1, 0, 0, 1) : Color(0, 1, 0, 1);  // red on a target, green elsewhere
}

void Gun::update_aim_and_view() {
    if (FPSController* aim = FPSmotor.get()) {
        aim->Noise = Zooming;
        const float mult = Zooming ? MouseSensitiveZoom : MouseSensitive;
        aim->sensitivityXMult = mult;
        aim->sensitivityYMult = mult;
    }
    Camera* cam = NormalCamera.get();
    if (!cam) return;
    if (!Zooming) {
        // Written again on each update of an active gun, so the value that SetActive restores
        // lasts only until then.
        cam->field_of_view = unzoomed_fov;
    } else if (!ZoomFOVLists.empty()) {
        // ZoomFOVLists matters here only by not being empty; its values are not read. A missing
        // slider counts as 0, which gives the base angle of 25.
        const Slider* slider = zoom_slider.get();
        const float amount = slider ? slider->value() : 0;
        // At zoom level 1 the range is 1 x 5 + 15 = 20, so a slider value of 0.5 gives 25 - 10 =
        // 15 and a value of 1 gives 5. At level 4 the range is 35, and a value of 1 gives -10,
        // which fabs turns into 10.
        cam->field_of_view = std::fabs(zoom_base_fov - amount * zoom_threshold);
    }
}

// Shots and bolt sounds slow down with slow motion, but never below half pitch.
void Gun::follow_time_scale() {
    if (AudioSource* src = audiosource.get()) src->pitch = std::max(time().scale, min_pitch);
}

// ---- state machine ---------------------------------------------------------------------

void Gun::step_state() {
    // A bolt-action round goes from ready through cooling back to ready, then through bolt once
    // AmmoIn is used up. With Clip empty as well, it goes through reload_requested and reloading
    // instead. One step is taken per update, so a state entered now is first handled on the next
    // one.
    switch (gunState) {
        case GunState::ready: step_ready(); break;
        case GunState::cooling:
            // cooldowntime is the moment of the last shot and CooldownTime the wait after it: a
            // shot at 10.0 with a wait of 0.5 leaves the gun ready from 10.5.
            if (time().now >= cooldowntime + CooldownTime) gunState = GunState::ready;
            break;
        case GunState::bolt: step_bolt(); break;
        case GunState::reload_requested: step_reload_request(); break;
        case GunState::reloading: step_reloading(); break;
    }
}

void Gun::step_ready() {
    if (AmmoIn > 0) return;
    // With no round left in Clip the bolt would have nothing to load, so a reload is asked for
    // instead.
    if (Clip < 1) {
        gunState = GunState::reload_requested;
        return;
    }
    LegacyAnimation* anim = animation();
    anim->clip = BoltPose;
    anim->cross_fade(BoltPose, pose_cross_fade, true);
    gunState = GunState::bolt;
    trace(world(), "bolt", {{"gun", game_object().path()}});
    if (FPSController* aim = FPSmotor.get(); aim && Zooming) {
        aim->localCameraRotationOffset = bolt_open_roll;
        aim->stunY = bolt_open_stun;
    }
    play_sound(SoundBoltStart);
    // The round leaves Clip as the bolt starts, but AmmoIn is refilled only when step_bolt
    // finishes. Until then both the state and the empty AmmoIn make Shoot refuse.
    --Clip;
}

void Gun::step_bolt() {
    LegacyAnimation* anim = animation();
    const AnimationState* bolt = anim->state(BoltPose);
    if (!bolt) return;
    const float t = bolt->normalized_time();
    // Kept playing until done; a clip that ran out stays at its end rather than restart.
    if (t <= animation_done) anim->play(BoltPose);
    // BoltTime is a fraction of the clip, not seconds: 0.3 of a 2 s clip is 0.6 s in. The case
    // flies out once per bolt, because boltout stays set until the next shot clears it.
    if (t > BoltTime && Shell && ShellSpawn && !boltout) {
        eject_case();
        boltout = true;
        if (FPSController* aim = FPSmotor.get(); aim && Zooming) {
            aim->localCameraRotationOffset = case_out_roll;
            aim->stunY = case_out_stun;
        }
    }
    if (t <= animation_done) return;
    gunState = GunState::ready;
    if (sniper)
        clip_size_bullets = endless_ammo;
    else
        ClipSize = endless_ammo;
    // Refilled before the next update, because step_ready would start the bolt again if it still
    // found AmmoIn at 0.
    AmmoIn = endless_ammo;
    // Has to follow the refill, since it reports AmmoIn to the clip panel and the label.
    bullet_fired();
    anim->cross_fade(IdlePose);
    play_sound(SoundBoltEnd);
}

void Gun::step_reload_request() {
    LegacyAnimation* anim = animation();
    // Without a reload clip or a pack the request stays open and is tried again on each update, so
    // raising AmmoPack later starts the reload by itself.
    if (!anim->has_clip(ReloadPose) || AmmoPack < 1) return;
    anim->clip = ReloadPose;
    anim->cross_fade(ReloadPose, pose_cross_fade, true);
    gunState = GunState::reloading;
    lower_scope();
    play_sound(SoundReloadStart);
}

void Gun::step_reloading() {
    LegacyAnimation* anim = animation();
    const AnimationState* reload = anim->state(ReloadPose);
    if (!reload || reload->normalized_time() <= animation_done) return;
    gunState = GunState::ready;
    // Clip is replaced, not topped up. With ClipSize 5 and AmmoPack 7 the first reload gives 5 and
    // leaves 2 in the pack; the next gives those 2 and leaves 0. InfinityAmmo fills Clip without
    // touching the pack.
    if (InfinityAmmo) {
        Clip = ClipSize;
    } else if (AmmoPack >= ClipSize) {
        Clip = ClipSize;
        AmmoPack -= ClipSize;
    } else {
        Clip = AmmoPack;
        AmmoPack = 0;
    }
    // AmmoIn is not filled here. If it is 0, step_ready works the bolt on the next update and
    // takes the round from the new Clip.
    if (Clip >= 1) {
        anim->cross_fade(IdlePose);
        play_sound(SoundReloadEnd);
    }
}

void Gun::play_sound(const std::string& clip) {
    AudioSource* src = audiosource.get();
    if (src && !clip.empty()) src->play_one_shot(clip);
}

void Gun::eject_case() {
    GameObject* spawn = ShellSpawn.get();
    if (!Shell || !spawn) return;
    const Transform& at = spawn->transform();
    GameObject& shell = world().instantiate(*Shell, at.position(), at.rotation());
    if (Rigidbody* body = shell.get_component<Rigidbody>()) {
        body->add_force(at.right() * case_push);
        // The angles of a random rotation serve merely as a random spin. The draws advance the
        // shared generator, and a case without a Rigidbody makes none.
        body->add_torque(euler_angles(random_rotation(random())) * case_spin);
    }
    world().destroy(shell, case_lifetime);
}

// ---- controls ------------------------------------------------------------------------------

void Gun::SetActive(bool active) {
    Active = active;
    game_object().set_active(active);
    // Done when switching on and when switching off, so a gun put away while zoomed leaves neither
    // the scope panel nor a narrowed view behind.
    lower_scope();
    IndexZoom = 0;
    if (Camera* cam = NormalCamera.get()) cam->field_of_view = fovTemp;
}

void Gun::Zoom() {
    // Only the flag and the panel change here; the field of view, sensitivity and drift follow in
    // update_aim_and_view on the next update of an active gun.
    Zooming = !Zooming;
    set_shown(zoom_panel, Zooming);
}

void Gun::lower_scope() {
    Zooming = false;
    set_shown(zoom_panel, false);
}

void Gun::ZoomDelta(int plus) {
    if (!Active) return;
    // Made signed first: for an empty list steps - 1 is then -1 and no step up is taken, whereas
    // the unsigned result would be huge. With three entries IndexZoom stays within 0 to 2. A plus
    // of 0 counts as a step down.
    const int steps = static_cast<int>(ZoomFOVLists.size());
    if (plus >= 1) {
        if (IndexZoom < steps - 1) ++IndexZoom;
    } else if (IndexZoom >= 1) {
        --IndexZoom;
    }
}

void Gun::Reload() {
    // Ignored in the other states, so a request cannot cut short a cooldown, a bolt or a reload
    // already under way.
    if (gunState == GunState::ready) gunState = GunState::reload_requested;
}

void Gun::bullet_fired() {
    if (GameObject* panel = clip_size_panel.get()) panel->send_message(msg::set_bullet_active, AmmoIn);
    show_ammo(AmmoIn);
}

void Gun::show_ammo(int value) {
    Text* label = ammo_label(gui_script);
    if (!label) return;
    std::string text = std::to_string(value);
    // Unchanged text is left alone, so the trace records changes rather than calls; one
    // semi-automatic shot may come here twice with the same value.
    if (label->text == text) return;
    label->set_text(std::move(text));
    trace(world(), "hud", {{"field", std::string("ammo")}, {"value", std::int64_t(value)}});
}

void Gun::alarm_enemies() {
    World& w = world();
    // Copied: a receiver may change tags while we walk the list.
    const std::vector<GameObject*> enemies = w.find_all_with_tag(tag::enemy_soldier);
    for (GameObject* e : enemies) e->send_message(msg::start_shooting);
    tell_voice(w, "play_you_spotted");
}

// ---- the fire sequence ---------------------------------------------------------------------

void Gun::Shoot() {
    const double now = time().now;
    // FireRate is the pause in seconds, not shots per second: with 0.1, a shot at 10.0 allows the
    // next only after 10.1. The AmmoIn test covers the moment when the gun is ready again but
    // step_ready has not yet started the bolt.
    if (!Active || !(now > timefire + FireRate) || gunState != GunState::ready || AmmoIn < 1) return;

    if (FPSController* aim = FPSmotor.get()) aim->stunY = KickPower;
    play_sound(SoundGunFire);

    // As long as the tutorial key is not stored, each shot hides the first hint again.
    if (!world().system<PrefStore>().has_key(key::FirstLevelTut)) hide_first_hint(StarterScript);
    if (array_start_pos::release_compulsory()) start_chase(StarterScript);

    resolve_shot();

    // Lets the bolt after this shot throw out its case.
    boltout = false;
    if (LegacyAnimation* anim = animation()) {
        // Stopped first, so that the pose starts afresh even if the last shot's is still running.
        anim->stop();
        anim->play(ShootPose);
    }
    // One moment for two checks: timefire limits the rate in Shoot, cooldowntime ends the cooling
    // state.
    timefire = cooldowntime = now;

    // With a bolt the round is spent now and the case stays in until step_bolt: an AmmoIn of 1
    // drops to 0, and step_ready works the bolt after the cooling. A semi-automatic gun ejects at
    // once and takes its next round straight from Clip, with no cooling state.
    if (!SemiAuto) {
        gunState = GunState::cooling;
        --AmmoIn;
    } else {
        eject_case();
        if (Clip < 1) {
            gunState = GunState::reload_requested;
        } else {
            clip_size_bullets = endless_ammo;
            AmmoIn = endless_ammo;
            bullet_fired();
            --Clip;
        }
    }

    if (GameObject* flash = muzzel.get()) {
        flash->set_active(true);
        if (ParticleSystem* ps = flash->get_component<ParticleSystem>()) ps->play();
    }
    // The bolt-action branch has not told the HUD yet, so its lowered AmmoIn is shown here.
    bullet_fired();
}

void Gun::resolve_shot() {
    Ray ray;
    // Shoot carries on after this return, so the sound, the kick and the round are spent all the
    // same.
    if (!centre_ray(world(), screen_width_mid, screen_height_mid, ray)) {
        log_line("gun has no main camera to fire from");
        return;
    }
    auto hit = world().system<PhysicsWorld>().raycast(ray.origin, ray.direction, fire_range, fire_mask());
    // Drawn before the hit is handled, because handle_hit can switch off or blow up the very
    // object whose surface the effect reads.
    show_shot(ray.origin, ray.direction, hit ? &*hit : nullptr);
    if (!hit) {
        // A shot that meets nothing is counted directly, without the spoken complaint that
        // count_miss may add.
        ++bullet_missed;
        trace(world(), "shot", {{"object", nullptr}, {"tag", nullptr}, {"body", nullptr}, {"damage", nullptr}});
        return;
    }
    handle_hit(*hit);
}

namespace {

// Tints the effect's particles with the surface colour and starts them (its templates wait to
// be tinted before they play).
void play_tinted(GameObject& effect, Color tint) {
    if (ParticleSystem* p = effect.get_component<ParticleSystem>()) {
        // Multiplied channel by channel, so white keeps the template's colour and 0.8 on 0.5 gives
        // 0.4. Alpha stays the template's own.
        p->start_color = Color(vec3(p->start_color) * vec3(tint), p->start_color.a);
        if (p->color_over_lifetime) p->end_color = Color(vec3(p->end_color) * vec3(tint), p->end_color.a);
        p->play();
    }
    for (Transform* child : effect.transform().children()) play_tinted(child->game_object(), tint);
}

}  // namespace

void Gun::show_shot(vec3 from, vec3 direction, const RaycastHit* hit) {
    World& w = world();
    // With nothing hit, the tracer heads for a point 500 units out along the shot.
    const vec3 end = hit ? hit->point : from + direction * 500.f;
    if (Camera* eye = Tracer ? Camera::main(w) : nullptr) {
        // As from the barrel, a little below and right of the eye, and a few steps out (nearer
        // it would cover the view): through the scope it streaks in to the point of aim.
        const Transform& t = eye->transform();
        const vec3 barrel = t.position() + t.rotation() * vec3(0.1f, -0.12f, 0.3f);
        const vec3 start = barrel + glm::normalize(end - barrel) * 3.f;
        const float length = glm::length(end - start);
        // start lies 3 units beyond the barrel. For a hit 0.5 units away the length is 2.5 but
        // points backwards, which the dot product catches; at 4 units the length is 1, too short
        // to show. A tracer therefore needs more than 5 units from barrel to hit.
        if (glm::dot(end - start, end - barrel) > 0 && length > 2) {
            GameObject& tracer = w.instantiate(*Tracer, start, look_rotation(end - start));
            if (ParticleSystem* p = tracer.get_component<ParticleSystem>()) {
                // Chosen so that the particle dies where the shot ends: 300 units at a speed of
                // 600 give 0.5 s. The floor of 1 keeps a zero speed from dividing.
                p->start_lifetime = length / std::max(p->start_speed, 1.f);
                p->play();
                w.destroy(tracer, p->start_lifetime + 0.2f);
            }
        }
    }
    // Anything whose root takes enemy damage gets no dust or splinters.
    if (!hit || !hit->object || root_of(*hit->object).get_component<enemy_damage>()) return;
    const Surface surface = surface_of(*hit->object);
    // Wood falls back to dust when no splinter effect is set.
    const TemplateRef& puff = surface.wooden && HitSplinters ? HitSplinters : HitDust;
    if (!puff) return;
    // A normal of almost no length gives no direction to face, so the puff then looks back along
    // the shot. The offset of 0.05 lifts it off the surface.
    const vec3 normal = glm::length(hit->normal) > 1e-4f ? hit->normal : -direction;
    play_tinted(w.instantiate(*puff, hit->point + normal * 0.05f, look_rotation(normal)), surface.color);
}

void Gun::handle_hit(const RaycastHit& hit) {
    World& w = world();
    GameObject* body = hit.body ? hit.body : hit.object;
    obj = hit.object;
    int damage = body_damage;
    if (body->compare_tag(tag::head)) {
        if (GameObject* badge = head_shot_obj.get()) badge->set_active(true);
        tell_voice(w, "play_head_shot");
        // The head is only a part, so the tests and messages below work on the root of its
        // creature. The badge and the voice come before the blocker and target tests and do not
        // depend on them.
        body = &root_of(*body);
        damage = head_damage;
    }
    TraceValue sent = nullptr;
    // Captures by reference, so it writes body and sent as they are when it is called. sent is
    // still null for misses and golden shots, so their trace shows no damage.
    auto report = [&] {
        trace(w, "shot", {{"object", path_or_null(hit.object)},
                          {"tag", hit.object->tag().str()},
                          {"body", path_or_null(body)},
                          {"damage", sent}});
    };

    // Tested first, so a blocker can never start a golden shot; it counts as a miss without a
    // complaint.
    if (body->compare_tag(tag::blocker)) {
        count_miss(false);
        report();
        return;
    }
    // Comes before the ordinary hit, which would otherwise already have dealt its damage.
    if (golden_shot_at(*body) && start_golden_shot(hit, *body)) {
        report();
        return;
    }
    // Two things must hold: the body or its root is a target, and the collider that was struck
    // carries the enemy_soldier tag itself. Failing either, the shot is a miss.
    if (is_target(*body) && hit.object->compare_tag(tag::enemy_soldier)) {
        // The shot goes into the trace before the hit and any death it causes.
        sent = std::int64_t(damage);
        report();
        if (body->get_component<enemy_damage>()) {
            body->send_message(msg::damage_is, static_cast<float>(damage));
        } else {
            // A body without enemy_damage is treated as a part: its root takes the damage and the
            // struck object is switched off.
            root_of(*body).send_message(msg::damage_is, static_cast<float>(damage));
            hit.object->set_active(false);
        }
        alarm_enemies();
        return;
    }
    count_miss(true);
    report();
    // A barrel goes up, yet the shot missed every enemy: what the blast does is the barrel's.
    if (body->compare_tag(tag::explosion_barrel)) body->send_message(msg::explode);
}

void Gun::count_miss(bool may_complain) {
    ++bullet_missed;
    if (!may_complain) return;
    // The first miss is always complained about, later ones by a random draw; the first makes no
    // draw. Silent misses count too, so after a blocker the next complaint is already left to
    // chance.
    if (GameObject* voice = world().find_with_tag(tag::interactive_sound))
        if (bullet_missed == 1 || random().range_int(0, 2) == 0) voice->send_message(msg::play_dont_waste_bulet);
}

// The film is for the last live enemy itself: a body that still carries its tag after its
// death is shot at like any other.
bool Gun::golden_shot_at(GameObject& body) {
    // Unlike is_target, this does not look at the root: a part without the tag itself gets an
    // ordinary hit. The manager is asked only once these tests pass.
    if (!spawnGoldenbullet || !(body.compare_tag(tag::Enemy) || body.compare_tag(tag::enemy_soldier))) return false;
    bullet_manager* manager = bullet_manager::Instance(world());
    return manager->should_golden_bullet() && bullet_manager::live_enemy_of(body, Name(manager->enemy_tag));
}

// A golden shot hands the hit to the flying bullet or the golden-bullet effect, which deliver
// the damage themselves. When neither can start, the shot stays an ordinary one, so the hit
// is never lost.
bool Gun::start_golden_shot(const RaycastHit& hit, GameObject& body) {
    GunHanddle* holder = GunHanddle::instance.get();
    // golden_bullet_setter makes this choice per level for the chapters it lists. Without a holder
    // the golden-bullet effect is used.
    if (holder && holder->useNewGoldenBullet) return start_bullet_time_shot(hit);
    GameObject* from = golden_bullet_pos.get();
    if (!golden_bullet_obj || !from) {
        log_line("gun has no golden bullet to fire");
        return false;
    }
    GameObject& effect = world().instantiate(*golden_bullet_obj, from->transform().position(), identity_rotation);
    // Both messages have to arrive before the effect's first frame, because
    // golden_effect_controller reads the body in its start() to halt the enemy being shot.
    effect.send_message(msg::set_final_target, hit.point);
    effect.send_message(msg::set_final_gb, ObjectRef(&body));
    trace_last_shot("golden", hit.point);
    return true;
}

// The flying bullet is launched at the hit collider and filmed by the slow-motion camera.
bool Gun::start_bullet_time_shot(const RaycastHit& hit) {
    GameObject* from = golden_bullet_pos.get();
    GameObject* filming = bulletTimeController.get();
    BulletTimeController* camera = filming ? filming->get_component<BulletTimeController>() : nullptr;
    // Checked before anything is created, so a refusal leaves nothing behind in the world; a
    // template without a Bullet is destroyed again below for the same reason.
    if (!bulletPrefab || !from || !camera) {
        log_line("gun has no bullet-time shot to fire");
        return false;
    }
    GameObject& made = world().instantiate(*bulletPrefab, from->transform().position(), identity_rotation);
    Bullet* bullet = made.get_component<Bullet>();
    if (!bullet) {
        log_line("gun's bullet template has no Bullet");
        world().destroy(made);
        return false;
    }
    Transform& target = hit.object->transform();
    made.transform().look_at(target.position());
    bullet->Launch(shootingForce, target, hit.point);
    // Halted so that the target does not move away from the hit point while the bullet is on its
    // way.
    if (auto* movement = target.root().game_object().get_component<bird_movement_1>()) movement->is_moving = false;
    trace_last_shot("bullet_time", hit.point);
    camera->StartSequence(bullet, hit.point);
    return true;
}

void Gun::trace_last_shot(const char* kind, vec3 point) {
    const GameObject* from = golden_bullet_pos.get();
    const double d = from ? double(distance(from->transform().position(), point)) : 0.0;
    trace(world(), "last_shot", {{"kind", std::string(kind)}, {"distance", d}});
}

// ---- weapon sway ---------------------------------------------------------------------------

void Gun::fixed_update() {
    FPSController* aim = FPSmotor.get();
    if (!aim || !Active) return;
    const CharacterMotor* motor = aim->motor.get();
    // Half the motor's speed, at most 10. A speed of 3 gives 1.5, which is walking; running begins
    // above a speed of 4, and below 2 the gun counts as standing.
    const float s = std::min(motor ? glm::length(motor->velocity()) * 0.5f : 0.f, sway_speed_cap);
    float f = 0, a = 0.05f;  // standing: no bob, a faint amplitude
    if (s > 2) {             // running
        f = 1.4f;
        a = 0.2f;
    } else if (s >= 1) {  // walking
        f = 1;
        a = 0.1f;
    }
    const float step = time().fixed_delta;
    // The share of the remaining gap closed per step: 0.02 s x 4 = 0.08. The clamp keeps a long
    // step from overshooting.
    const float k = std::clamp(step * sway_easing, 0.f, 1.f);
    const float t = static_cast<float>(time().now);
    Transform& tr = transform();
    // The height swings twice as fast as the sideways motion, so the gun is highest in mid-swing
    // and lowest at both ends. Standing, f is 0, the sine is 0 and the cosine 1, which holds the
    // gun steady 0.3 x 0.05 = 0.015 above its resting place.
    const vec3 target = positionTemp + vec3(std::sin(5 * f * t) * 0.2f * a, std::cos(10 * f * t) * 0.3f * a, 0);
    const vec3 current = tr.local_position();
    tr.set_local_position(current + (target - current) * k);
    // Added to the resting angles, not the current ones, so the sway cannot build up from step to
    // step.
    const vec3 sway = euler_angles(rotationTemp) +
                      vec3(aim->rotationDif.x, aim->rotationDif.y, aim->direction.x * sway_roll_per_move);
    tr.set_local_rotation(slerp(tr.local_rotation(), euler(sway), step * sway_turn_easing));
}

FH_REGISTER_COMPONENT(Gun);

}  // namespace fh

