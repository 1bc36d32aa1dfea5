/*
 * Checks DeviceMixer's output sample by sample by pulling frames straight from mix() into a buffer
 * and comparing them with values worked out by hand. Each mix() call carries the voices on from
 * where the last one left them, so the order and length of the calls within a test matter. Play
 * state is driven separately through advance(), and is held against a NullMixer given the same
 * voices and time steps. The last tests feed clips that carry no samples, which the mixer looks up
 * by name in a temporary folder.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/render/device_mixer.h"
#include "engine/audio/null_mixer.h"

using namespace fh;

namespace {

constexpr int rate = 1000;  // small numbers make the sample arithmetic readable

std::shared_ptr<const AudioClip> clip(std::vector<float> samples, std::string name = "tone") {
    auto c = std::make_shared<AudioClip>();
    c->name = std::move(name);
    c->sample_rate = rate;
    // Must come before the move below, which empties the vector. 500 samples at 1000 a second give
    // 0.5 seconds.
    c->length = float(samples.size()) / rate;
    c->samples = std::move(samples);
    return c;
}

// Sample i holds i / n, so a mixed value tells which position was read: 0.3 from ramp(10) is
// sample 3.
std::vector<float> ramp(int n) {
    std::vector<float> v(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) v[std::size_t(i)] = float(i) / float(n);
    return v;
}

VoiceStart start_of(std::shared_ptr<const AudioClip> c, float volume = 1, float pitch = 1, bool loop = false) {
    VoiceStart s;
    s.clip = std::move(c);
    s.params.volume = volume;
    s.params.pitch = pitch;
    s.params.loop = loop;
    return s;
}

// Left channel of `frames` mixed frames.
std::vector<float> left(DeviceMixer& m, int frames) {
    // Frames are interleaved stereo, two floats each, so the left channel sits at the even
    // indices.
    std::vector<float> out(std::size_t(frames) * 2);
    m.mix(out.data(), frames);
    std::vector<float> l;
    for (int i = 0; i < frames; ++i) l.push_back(out[std::size_t(i) * 2]);
    return l;
}

struct DeviceMixerTest : ::testing::Test {
    DeviceMixer mixer;
    // With the output rate equal to the clips' rate, one frame at pitch 1 moves exactly one
    // sample. A test that makes its own mixer has to set this too.
    void SetUp() override { mixer.set_output_rate(rate); }
};

}  // namespace

TEST_F(DeviceMixerTest, VolumeScalesAndVoicesAddUp) {
    const auto flat = clip(std::vector<float>(100, 0.5f));
    mixer.start(start_of(flat, 0.5f));
    EXPECT_NEAR(left(mixer, 4)[0], 0.25f, 1e-6f);
    // The first voice has played only 4 of its 100 samples, so it still adds 0.25 to this one's
    // 0.5.
    mixer.start(start_of(flat, 1));
    EXPECT_NEAR(left(mixer, 4)[0], 0.75f, 1e-6f);
    mixer.set_listener(vec3(0), identity_rotation, 0.5f);
    EXPECT_NEAR(left(mixer, 4)[0], 0.375f, 1e-6f);
}

TEST_F(DeviceMixerTest, LoudVoicesTogetherNeverReachFullScaleAndTheGainComesBack) {
    // Eight voices at full volume, each near full scale on its own, for a tenth of a second.
    const auto loud = clip(std::vector<float>(100, 0.9f), "loud");
    // Unlimited, these would add up to 8 * 0.9 = 7.2. Each lasts 100 samples, so the 100 frames
    // mixed below use them up.
    for (int i = 0; i < 8; ++i) mixer.start(start_of(loud));
    std::vector<float> out(2 * 100);
    mixer.mix(out.data(), 100);
    for (float v : out) EXPECT_LE(std::abs(v), PeakLimiter::ceiling + 1e-6f);
    EXPECT_NEAR(out[0], PeakLimiter::ceiling, 1e-4f);  // limited to the ceiling, not far below

    // Once they are over, a quiet voice a third of a second later sounds at its own level.
    left(mixer, 330);
    mixer.start(start_of(clip(std::vector<float>(10, 0.5f)), 1));
    // The wider tolerance lets the gain be within one percent of fully recovered.
    EXPECT_NEAR(left(mixer, 1)[0], 0.5f, 0.005f);
}

TEST_F(DeviceMixerTest, PitchResamplesAndLoopWraps) {
    const auto r = clip(ramp(10));
    // At pitch 2 the frames read samples 0, 2, 4, 6 and 8; the sixth would read 10, past the end.
    mixer.start(start_of(r, 1, 2));
    const std::vector<float> fast = left(mixer, 6);
    EXPECT_NEAR(fast[1], 0.2f, 1e-5f);
    EXPECT_NEAR(fast[4], 0.8f, 1e-5f);
    EXPECT_EQ(fast[5], 0.f) << "a one-shot stops at its end";

    DeviceMixer half;
    half.set_output_rate(rate);
    half.start(start_of(r, 1, 0.5f));
    // Frame 3 lies at position 1.5, between 0.1 and 0.2, which gives 0.15.
    EXPECT_NEAR(left(half, 4)[3], 0.15f, 1e-5f) << "halfway between samples is interpolated";

    DeviceMixer looped;
    looped.set_output_rate(rate);
    looped.start(start_of(r, 1, 1, true));
    const std::vector<float> l = left(looped, 13);
    // Frame 12 wraps past the ten samples to sample 2.
    EXPECT_NEAR(l[12], 0.2f, 1e-5f);
}

TEST_F(DeviceMixerTest, MutedAndPausedVoicesAreSilentAndKeepTheirPlace) {
    const auto r = clip(ramp(100));
    VoiceStart s = start_of(r);
    s.params.mute = true;
    const VoiceId v = mixer.start(s);
    EXPECT_EQ(left(mixer, 10)[9], 0.f);
    VoiceParams p = s.params;
    p.mute = false;
    mixer.set_params(v, p);
    // The ten muted frames used up samples 0 to 9, so the next one heard is sample 10. The pause
    // below, by contrast, holds the voice at sample 11.
    EXPECT_NEAR(left(mixer, 1)[0], 0.10f, 1e-5f) << "muted time went by";
    mixer.set_paused(v, true);
    EXPECT_EQ(left(mixer, 5)[4], 0.f);
    mixer.set_paused(v, false);
    EXPECT_NEAR(left(mixer, 1)[0], 0.11f, 1e-5f);
}

// The game reads play state from the mixer; with a device it must be what it is without one.
TEST_F(DeviceMixerTest, PlayStateMatchesTheNullMixer) {
    NullMixer reference;
    const auto r = clip(ramp(500));  // half a second
    struct Step {
        float pitch;
        bool loop;
    };
    // The 50 frames below last about 0.83 seconds, longer than the clip, so the run covers
    // one-shots reaching their end and a loop wrapping, besides backward and zero pitch.
    for (const Step& step : {Step{1, false}, Step{1.5f, false}, Step{-1, false}, Step{1, true}, Step{0, false}}) {
        const VoiceId a = mixer.start(start_of(r, 1, step.pitch, step.loop));
        const VoiceId b = reference.start(start_of(r, 1, step.pitch, step.loop));
        for (int frame = 0; frame < 50; ++frame) {
            mixer.advance(1 / 60.f);
            reference.advance(1 / 60.f);
            ASSERT_EQ(mixer.state(a), reference.state(b)) << "pitch " << step.pitch << " frame " << frame;
            ASSERT_FLOAT_EQ(mixer.position(a), reference.position(b));
        }
        // Looping voices don't end by themselves, and one-shots may be over already; stop() has to
        // leave both kinds Stopped and none counted as live.
        mixer.stop(a);
        reference.stop(b);
        EXPECT_EQ(mixer.state(a), VoiceState::Stopped);
    }
    EXPECT_EQ(mixer.live_voices(), 0u);
}

TEST_F(DeviceMixerTest, ClipsWithoutSamplesComeFromTheSoundsFolderOrPlaySilence) {
    const auto folder = std::filesystem::temp_directory_path() / "fh_device_mixer_test";
    std::filesystem::create_directories(folder);
    {
        // A 16-bit mono WAV of four samples at half scale.
        std::ofstream out(folder / "beep.wav", std::ios::binary);
        // Writes the bytes as they lie in memory, which matches WAV's little-endian fields only on
        // a little-endian machine.
        auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
        out.write("RIFF", 4);
        // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the format chunk, 8
        // for the data header, then 8 bytes of samples.
        u32(36 + 8);
        out.write("WAVEfmt ", 8);
        u32(16);
        u16(1);
        u16(1);
        u32(rate);
        u32(rate * 2);
        u16(2);
        u16(16);
        out.write("data", 4);
        u32(8);
        // 16384 / 32768 is the 0.5 expected from the mix.
        for (int i = 0; i < 4; ++i) u16(16384);
    }
    DeviceMixer m(folder);
    m.set_output_rate(rate);
    auto named = [](std::string name) {
        auto c = std::make_shared<AudioClip>();
        c->name = std::move(name);
        c->length = 1;
        return std::shared_ptr<const AudioClip>(c);
    };
    const VoiceId beep = m.start(start_of(named("beep")));
    const VoiceId quiet = m.start(start_of(named("missing")));
    const std::vector<float> l = left(m, 6);
    EXPECT_NEAR(l[0], 0.5f, 1e-4f);
    EXPECT_EQ(l[5], 0.f);
    m.advance(0.5f);
    EXPECT_EQ(m.state(quiet), VoiceState::Playing) << "silence lasts the clip's length";
    // Its four samples ran out after 4 ms, but the state follows the clip's stated length of one
    // second. The next advance brings the total to 1.1 seconds, past that.
    EXPECT_EQ(m.state(beep), VoiceState::Playing);
    m.advance(0.6f);
    EXPECT_EQ(m.state(quiet), VoiceState::Stopped);
    std::filesystem::remove_all(folder);
}

TEST_F(DeviceMixerTest, WorldVoicesLeanTowardsTheirSideAndFadeWithDistance) {
    const auto flat = clip(std::vector<float>(100, 0.5f));
    VoiceStart s = start_of(flat);
    s.params.spatial_blend = 1;
    s.params.position = {50, 0, 0};  // to the listener's right, far off
    mixer.start(s);
    std::vector<float> out(2);
    mixer.mix(out.data(), 1);
    EXPECT_LT(out[0], out[1]);
    // Even the nearer ear gets less than a fifth of the clip's own 0.5.
    EXPECT_LT(out[1], 0.5f * 0.2f);
}

// Clips compressed by the generator are found in the sounds folder by name.
TEST(DeviceMixerClips, TheDeviceMixerFindsTheOggAndABrokenOneIsLoggedAsSilence) {
    const auto sounds = std::filesystem::path(FH_SOURCE_DIR) / "data" / "sounds";
    if (!std::filesystem::exists(sounds / "music_menu.ogg")) GTEST_SKIP() << "no compressed clips: run scripts/setup";
    const auto folder = std::filesystem::temp_directory_path() / "fh_compressed_clip_test";
    std::filesystem::create_directories(folder);
    // Overwriting matters when an interrupted run left its folder behind, as copy_file would
    // otherwise throw.
    std::filesystem::copy_file(sounds / "music_menu.ogg", folder / "tune.ogg", std::filesystem::copy_options::overwrite_existing);
    // Starts with the real Ogg page marker, so the failure comes from decoding and not from a
    // missing file.
    std::ofstream(folder / "broken.ogg", std::ios::binary) << "OggS and then nothing a decoder can read";
    DeviceMixer mixer(folder);
    mixer.set_output_rate(22050);
    auto named = [](std::string name) {
        auto c = std::make_shared<AudioClip>();
        c->name = std::move(name);
        c->length = 1;
        return std::shared_ptr<const AudioClip>(c);
    };
    auto loudest = [&](std::string name) {
        VoiceStart start;
        start.clip = named(std::move(name));
        const VoiceId id = mixer.start(start);
        std::vector<float> out(2 * 22050);
        mixer.mix(out.data(), 22050);
        // Without this a clip longer than the one second mixed would sound on into the next
        // measurement, and the broken clip's exact zero would fail.
        mixer.stop(id);
        float peak = 0;
        for (float v : out) peak = std::max(peak, std::fabs(v));
        return peak;
    };
    EXPECT_GT(loudest("tune"), 0.05f);
    EXPECT_EQ(loudest("broken"), 0.f);
    std::filesystem::remove_all(folder);
}
