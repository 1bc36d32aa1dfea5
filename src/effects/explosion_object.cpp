#include "effects/explosion_object.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/services/pref_store.h"
#include "level/game_manager1.h"
#include "level/game_names.h"

namespace fh {

void ExplosionObject::bind(Binding<ExplosionObject>& b) {
    b.field("Force", &ExplosionObject::Force)
        .field("Prefab", &ExplosionObject::Prefab)
        .field("Num", &ExplosionObject::Num).range(0, 500)
        .field("Scale", &ExplosionObject::Scale).range(0, 100)
        .field("RandomScale", &ExplosionObject::RandomScale)
        .field("Sounds", &ExplosionObject::Sounds)
        .field("LifeTimeObject", &ExplosionObject::LifeTimeObject).range(0, 600);
}

void ExplosionObject::start() {
    play_sound();
    if (!Prefab) return;
    for (int n = 0; n < Num; ++n) throw_fragment();
}

void ExplosionObject::play_sound() {
    if (Sounds.empty() || GameManager1::isSoundMute) return;
    const std::string& clip = Sounds[random().range_int(0, static_cast<int>(Sounds.size()))];
    // A clip in the world has no source of its own to follow the sound slider, so it takes
    // the saved volume as it starts.
    const float volume = world().system<PrefStore>().get_float(key::sound_value);
    AudioSource::play_clip_at_point(world(), clip, transform().position(), volume);
}

void ExplosionObject::throw_fragment() {
    Random& r = random();
    // A box of tenths around the centre, deeper above than below so the burst goes up.
    const vec3 offset{r.range_int(-10, 10) / 10.f, r.range_int(-10, 20) / 10.f, r.range_int(-10, 10) / 10.f};
    GameObject& piece = world().instantiate(*Prefab, transform().position() + offset, transform().rotation());
    world().destroy(piece, LifeTimeObject);
    const int s = RandomScale ? r.range_int(1, Scale) : Scale;
    if (s >= 1) piece.transform().set_local_scale(vec3(static_cast<float>(s)));
    if (Rigidbody* body = piece.get_component<Rigidbody>())
        body->add_force({r.range_float(-Force.x, Force.x), r.range_float(-Force.y, Force.y), r.range_float(-Force.z, Force.z)});
}

FH_REGISTER_COMPONENT(ExplosionObject);

}  // namespace fh
