/*
 * Checks AudioSource playback against a NullMixer, which keeps a log of started sounds and the
 * state of its voices, so nothing has to be heard. The fixture registers a library with two clips
 * of known length and steps the world at 60 frames per second. Tests work out the frame on which a
 * sound should end, then check that it still plays one frame earlier and has stopped on that
 * frame. Source settings such as pitch, volume and mute are changed between steps and must reach
 * voices that are already playing.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_library.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/null_mixer.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace fh {
namespace {

constexpr float frame = 1.f / 60;

struct AudioFixture : ::testing::Test {
    World world;
    // Registered first and without loading a catalogue, so the tests depend on the two clips added
    // in make_source() and not on packaged data. The order of the members matters, as
    // make_source() uses both library and speaker.
    AudioLibrary& library = world.add_system<AudioLibrary>(false);
    AudioSystem& audio = world.system<AudioSystem>();
    GameObject& speaker = world.create_object("speaker");
    AudioSource& source = make_source();

    AudioSource& make_source() {
        library.add("one_second", 1);
        library.add("half_second", 0.5f);
        auto& s = speaker.add_component<AudioSource>();
        s.clip = "one_second";
        return s;
    }
    // Dereferenced without a check: the fixture relies on the audio system running on the null
    // mixer.
    NullMixer& mixer() { return *audio.null_mixer(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step(frame);
    }
};

// A clip of length L at pitch p sounds for L / p seconds of real time, whatever the time scale.
TEST_F(AudioFixture, PlaysForLengthOverPitchInRealTime) {
    // frames_playing is length / pitch * 60: half_second at pitch 0.5 lasts 1 s, so 60 frames, and
    // one_second at pitch 2 lasts 30. The sign of the pitch changes direction, not duration.
    struct Case {
        const char* clip;
        float pitch;
        float time_scale;
        int frames_playing;
    } cases[] = {
        {"one_second", 1, 1, 60},
        {"one_second", 2, 1, 30},
        {"half_second", 0.5f, 1, 60},
        {"one_second", 1, 0, 60},    // a frozen game does not hold the sound
        {"one_second", 1, 0.2f, 60},
        {"one_second", -1, 1, 60},   // backwards from the end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.clip) + " pitch " + std::to_string(c.pitch) + " scale " + std::to_string(c.time_scale));
        world.time().scale = c.time_scale;
        source.clip = c.clip;
        source.pitch = c.pitch;
        source.play();
        EXPECT_TRUE(source.is_playing());
        frames(c.frames_playing - 1);
        EXPECT_TRUE(source.is_playing());
        frames(1);
        EXPECT_FALSE(source.is_playing());
        // A finished sound reads position 0, not its length.
        EXPECT_EQ(source.playback_time(), 0.f);
    }
}

TEST_F(AudioFixture, PitchZeroHoldsAndLaterPitchChangesRetime) {
    source.pitch = 0;
    source.play();
    // Ten seconds at pitch 0 neither move the position nor end the sound.
    frames(600);
    EXPECT_TRUE(source.is_playing());
    EXPECT_FLOAT_EQ(source.playback_time(), 0);

    source.pitch = 1;
    frames(30);
    EXPECT_NEAR(source.playback_time(), 0.5f, 1e-4);
    // Half the clip is left; at pitch 2 that takes 0.25 s, or 15 frames, checked as 14 and 1.
    source.pitch = 2;
    frames(14);
    EXPECT_TRUE(source.is_playing());
    frames(1);
    EXPECT_FALSE(source.is_playing());
}

TEST_F(AudioFixture, LoopKeepsPlayingAndWraps) {
    source.loop = true;
    source.play();
    frames(150);  // 2.5 clip lengths
    EXPECT_TRUE(source.is_playing());
    EXPECT_NEAR(source.playback_time(), 0.5f, 1e-4);
    // Clearing loop midway lets the current pass finish: 0.5 s are left, so 30 frames.
    source.loop = false;
    frames(29);
    EXPECT_TRUE(source.is_playing());
    frames(1);
    EXPECT_FALSE(source.is_playing());
}

TEST_F(AudioFixture, OneShotsPlayAtVolumeScaleOverTheClipAndAreLogged) {
    source.volume = 0.5f;
    source.pitch = 1.5f;
    source.play();
    // The scale multiplies the source volume and may exceed 1: 0.5 * 2 = 1.0. The next call uses
    // the default scale and stays at 0.5.
    source.play_one_shot("half_second", 2);
    source.play_one_shot("half_second");

    const auto& log = mixer().log();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].clip, "one_second");
    EXPECT_FALSE(log[0].one_shot);
    EXPECT_EQ(log[1].clip, "half_second");
    EXPECT_EQ(log[1].source, "/speaker");
    EXPECT_FLOAT_EQ(log[1].volume, 1.0f);
    EXPECT_FLOAT_EQ(log[1].pitch, 1.5f);
    EXPECT_TRUE(log[1].one_shot);
    EXPECT_FLOAT_EQ(log[2].volume, 0.5f);

    // The clip stops, the one-shots carry the source on until they end.
    source.stop();
    // Two one-shots had just been started, yet the source no longer counts as playing: stop() ends
    // them along with the clip. The new one-shot below makes it play again.
    EXPECT_FALSE(source.is_playing());
    source.play_one_shot("half_second");
    // 0.5 / 1.5 is a third of a second, or 20 frames.
    frames(19);  // 0.5 s at pitch 1.5
    EXPECT_TRUE(source.is_playing());
    frames(1);
    EXPECT_FALSE(source.is_playing());
    EXPECT_EQ(mixer().live_voices(), 0u);

    // A one-shot does not loop with its source, and play() leaves one-shots alone.
    source.loop = true;
    source.pitch = 1;
    source.play_one_shot("half_second");
    source.play();
    // Exactly the length of the one-shot at pitch 1, so the remaining voice is the looping clip.
    frames(30);
    EXPECT_TRUE(source.is_playing());
    EXPECT_EQ(mixer().live_voices(), 1u);
}

TEST_F(AudioFixture, VolumeAndMuteChangesReachPlayingVoices) {
    const VoiceId voice = source.play_one_shot("one_second", 0.5f);
    source.volume = 0.4f;
    source.mute = true;
    // Changed settings are passed to the voices during a step. The one-shot keeps its own scale,
    // so its volume becomes 0.4 * 0.5 = 0.2.
    frames(1);
    const VoiceParams* p = mixer().params(voice);
    ASSERT_NE(p, nullptr);
    EXPECT_FLOAT_EQ(p->volume, 0.2f);
    EXPECT_TRUE(p->mute);
    EXPECT_TRUE(source.is_playing());  // muted sounds still run their course
}

TEST_F(AudioFixture, PauseHoldsPositionUntilUnpaused) {
    source.play();
    frames(15);
    source.pause();
    EXPECT_FALSE(source.is_playing());
    frames(120);
    // The 15 frames before the pause make 0.25 s, and the 120 paused frames add nothing. That
    // leaves 45 frames, checked as 44 and 1.
    EXPECT_NEAR(source.playback_time(), 0.25f, 1e-4);
    source.unpause();
    frames(44);
    EXPECT_TRUE(source.is_playing());
    frames(1);
    EXPECT_FALSE(source.is_playing());
}

TEST_F(AudioFixture, PlayOnAwakeDisableAndDestroy) {
    GameObject& music = world.create_object("music");
    // Deactivated before the component is added, so that the clip and loop can be set before play
    // on awake takes effect.
    music.set_active(false);
    auto& s = music.add_component<AudioSource>();
    s.clip = "one_second";
    s.loop = true;
    EXPECT_FALSE(s.is_playing());
    music.set_active(true);  // play on awake plays on every enable
    EXPECT_TRUE(s.is_playing());
    music.set_active(false);
    // Deactivating the object frees the voice at once, with no step in between.
    EXPECT_EQ(mixer().live_voices(), 0u);
    music.set_active(true);
    EXPECT_TRUE(s.is_playing());
    world.destroy(music);
    frames(1);
    EXPECT_EQ(mixer().live_voices(), 0u);
    frames(1);  // the system no longer visits the dead source
}

TEST_F(AudioFixture, BadRequestsAreLoggedAndPlayNothing) {
    LogCapture log;
    source.play_one_shot("no_such_clip");
    source.play_one_shot("no_such_clip");
    source.clip = "";
    source.play();  // an unset clip is legal silence
    // The same unknown name asked for twice is reported once, and the empty clip adds no line.
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("no_such_clip"));
    source.set_enabled(false);
    source.clip = "one_second";
    source.play();
    EXPECT_TRUE(log.contains("/speaker"));
    EXPECT_TRUE(mixer().log().empty());
}

TEST_F(AudioFixture, ClipAtPointPlaysWithoutAnObject) {
    const VoiceId voice = AudioSource::play_clip_at_point(world, "half_second", {1, 2, 3}, 0.7f);
    ASSERT_TRUE(voice);
    ASSERT_EQ(mixer().log().size(), 1u);
    // The sound belongs to no object, so its logged source path is empty and its end is followed
    // through the voice id.
    EXPECT_EQ(mixer().log()[0].source, "");
    EXPECT_FLOAT_EQ(mixer().log()[0].volume, 0.7f);
    frames(29);
    EXPECT_EQ(mixer().state(voice), VoiceState::Playing);
    frames(1);
    EXPECT_EQ(mixer().state(voice), VoiceState::Stopped);
}

}  // namespace
}  // namespace fh
