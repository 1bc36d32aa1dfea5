/*
 * Mixes the playing voices into interleaved stereo floats for SDL's audio thread. Calls from the
 * game change the voice table and listener under lock_, and mix(), reached through
 * device_callback, holds the same lock while it renders. Each voice has two clocks: advance()
 * moves the play state that state() and position() report, while mix() moves `head`, the place in
 * the samples being heard. start() and seek() set both. Sound files are read and decoded before
 * the lock is taken, then cached by clip name.
 */
#include "engine/render/device_mixer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/core/log.h"

namespace fh {
namespace {

// World voices keep full volume this close to the listener and fall off as 1/distance beyond.
constexpr float full_volume_distance = 5;

// SDL counts bytes, mix() counts frames of two 4-byte floats: 4096 bytes are 512 frames.
void device_callback(void* self, Uint8* stream, int bytes) {
    static_cast<DeviceMixer*>(self)->mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

}  // namespace

DeviceMixer::DeviceMixer(std::filesystem::path sounds_folder) : sounds_folder_(std::move(sounds_folder)) {}

// Closing the device stops the callback before the voices and the lock it uses are destroyed.
DeviceMixer::~DeviceMixer() {
    if (device_) {
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

// Calling it again with a device open does nothing. Each failure after the subsystem starts shuts
// it down again and leaves device_ at 0, so a later call can retry.
bool DeviceMixer::open_device(std::string* error) {
    if (device_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = std::string("no audio: ") + SDL_GetError();
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;
    want.callback = device_callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // SDL converts to whatever the device really takes, so the callback always sees this format.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!id) {
        if (error) *error = std::string("no audio device: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    {
        std::lock_guard guard(lock_);
        output_rate_ = have.freq > 0 ? have.freq : want.freq;
    }
    device_ = id;
    // SDL opens devices paused, so the callback doesn't run until the output rate is set.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

// The floor keeps the divisor of the resampling step in mix() above zero.
void DeviceMixer::set_output_rate(int rate) {
    std::lock_guard guard(lock_);
    output_rate_ = std::max(rate, 1000);
}

// Only start() calls this, before taking lock_, so the cache isn't guarded by it. mix() never
// reads the cache; each voice shares ownership of its samples.
std::shared_ptr<const AudioClip> DeviceMixer::samples_for(const std::shared_ptr<const AudioClip>& clip) {
    if (!clip) return nullptr;
    if (!clip->samples.empty()) return clip;
    if (sounds_folder_.empty() || clip->name.empty()) return nullptr;
    // The new entry starts as null and stays so if no file opens or decoding fails, so a bad name
    // costs one search and not one per start.
    auto [it, fresh] = sample_cache_.try_emplace(clip->name);
    if (!fresh) return it->second;
    // Music and long clips ship as Ogg Vorbis, short ones as WAV; the first file found is used.
    std::filesystem::path file;
    std::ifstream in;
    for (std::string_view extension : sound_file_extensions) {
        file = sounds_folder_ / (clip->name + std::string(extension));
        in.open(file, std::ios::binary);
        if (in) break;
        in.clear();
    }
    if (!in.is_open()) return nullptr;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto decoded = std::make_shared<AudioClip>();
    decoded->name = clip->name;
    try {
        decode_sound(bytes, *decoded);
    } catch (const std::exception& e) {
        log_line(file.string() + ": " + e.what());
        return nullptr;
    }
    it->second = std::move(decoded);
    return it->second;
}

VoiceId DeviceMixer::start(const VoiceStart& voice) {
    // Reading a file is slow: done before the device thread is held up.
    auto samples = samples_for(voice.clip);
    std::lock_guard guard(lock_);
    const auto [v, id] = voices_.start(voice);
    v->samples = std::move(samples);
    // Samples are interleaved, so 88200 of them on two channels are 44100 frames.
    const double frames =
        v->samples ? double(v->samples->samples.size() / std::size_t(std::max(v->samples->channels, 1))) : 0.0;
    v->head = voice.params.pitch < 0 ? frames : 0.0;
    return id;
}

void DeviceMixer::stop(VoiceId id) {
    std::lock_guard guard(lock_);
    voices_.stop(id);
}

void DeviceMixer::set_paused(VoiceId id, bool paused) {
    std::lock_guard guard(lock_);
    voices_.set_paused(id, paused);
}

void DeviceMixer::set_params(VoiceId id, const VoiceParams& params) {
    std::lock_guard guard(lock_);
    voices_.set_params(id, params);
}

// `head` is taken from the position the table settled on, not from the argument: 1.5 s at 44100 Hz
// is frame 66150.
void DeviceMixer::seek(VoiceId id, float seconds) {
    std::lock_guard guard(lock_);
    if (Voice* v = voices_.seek(id, seconds); v && v->samples) v->head = v->position * v->samples->sample_rate;
}

VoiceState DeviceMixer::state(VoiceId id) const {
    std::lock_guard guard(lock_);
    return voices_.state(id);
}

float DeviceMixer::position(VoiceId id) const {
    std::lock_guard guard(lock_);
    return voices_.position(id);
}

std::size_t DeviceMixer::live_voices() const {
    std::lock_guard guard(lock_);
    return voices_.live_voices();
}

void DeviceMixer::set_listener(vec3 position, quat rotation, float volume) {
    std::lock_guard guard(lock_);
    listener_position_ = position;
    listener_rotation_ = rotation;
    listener_volume_ = volume;
}

// Moves the reported play state only; `head` is left to mix(), so state and position work without
// a device.
void DeviceMixer::advance(float real_seconds) {
    std::lock_guard guard(lock_);
    voices_.advance(real_seconds);
}

void DeviceMixer::mix(float* out, int frames) {
    std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * 2, 0.f);
    std::lock_guard guard(lock_);
    const vec3 right = listener_rotation_ * axis::right;
    for (Voice& v : voices_.voices()) {
        // A voice skipped here keeps its `head`, so a paused one resumes where it stopped.
        if (!v.live || v.paused || !v.samples || v.params.pitch == 0) continue;
        const AudioClip& s = *v.samples;
        const int channels = std::max(s.channels, 1);
        const auto count = static_cast<std::int64_t>(s.samples.size() / std::size_t(channels));
        if (count == 0) continue;
        // Clip frames per output frame: a 22050 Hz clip at pitch 2 on a 44100 Hz output gives 1.
        const double step = double(v.params.pitch) * s.sample_rate / output_rate_;

        // Flat voices sound in both ears; world voices move towards one side and fade with
        // distance as their spatial blend says.
        float gain = std::max(v.params.volume, 0.f) * listener_volume_;
        float left = 1, right_gain = 1;
        const float blend = std::clamp(v.params.spatial_blend, 0.f, 1.f);
        if (blend > 0) {
            const vec3 to = v.params.position - listener_position_;
            const float d = glm::length(to);
            // Runs from -1 (left) to 1 (right). At almost no distance there is no direction, and
            // dividing by it would blow up, so the voice stays centred.
            const float pan = d > 1e-4f ? glm::dot(to / d, right) : 0.f;
            const float fall = d > full_volume_distance ? full_volume_distance / d : 1.f;
            // At 10 units `fall` is 0.5, so a blend of 0.5 scales the gain by 0.75.
            gain *= 1 + blend * (fall - 1);
            // Only the ear facing away is turned down, to 0.3 at the least: a fully spatial voice
            // straight to the right has left 0.3 and right 1.
            left = 1 - blend * std::max(pan, 0.f) * 0.7f;
            right_gain = 1 - blend * std::max(-pan, 0.f) * 0.7f;
        }
        // An inaudible voice still moves its `head` below, so it is at the right place when it is
        // heard again.
        const bool audible = !v.params.mute && gain > 0;

        for (int f = 0; f < frames; ++f) {
            if (!v.params.loop && (v.head >= double(count) || v.head < 0)) break;
            if (audible) {
                const auto i0 = static_cast<std::int64_t>(std::floor(v.head));
                const float t = static_cast<float>(v.head - double(i0));
                // Looping wraps the index, so with 100 frames 100 reads frame 0 and the seam is
                // blended. Otherwise frames outside the clip are silent.
                auto at = [&](std::int64_t i, int c) {
                    if (v.params.loop) i = ((i % count) + count) % count;
                    if (i < 0 || i >= count) return 0.f;
                    return s.samples[std::size_t(i) * std::size_t(channels) + std::size_t(std::min(c, channels - 1))];
                };
                // Blends linearly between neighbouring frames: at 10.25, three quarters of frame
                // 10 and one quarter of frame 11.
                const float l = at(i0, 0) + (at(i0 + 1, 0) - at(i0, 0)) * t;
                const float r = channels > 1 ? at(i0, 1) + (at(i0 + 1, 1) - at(i0, 1)) * t : l;
                out[2 * f] += l * gain * left;
                out[2 * f + 1] += r * gain * right_gain;
            }
            v.head += step;
            // fmod keeps the sign, hence the second pass: -0.5 in 100 frames becomes 99.5.
            if (v.params.loop) v.head = std::fmod(std::fmod(v.head, double(count)) + double(count), double(count));
        }
    }
    // Applied once to the finished sum, since voices that are quiet enough alone can exceed full
    // scale together.
    limiter_.process(out, frames, output_rate_);
}

}  // namespace fh
