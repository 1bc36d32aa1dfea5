// The level's announcer as a player hears it: the real level scene through the runner, the
// requests arriving by name as the gun, the creatures and the level end send them, and what
// reaches the (null) mixer.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/headless_runner.h"
#include "app/ui_fingers.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/null_mixer.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/process_static.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/desktop_settings.h"
#include "engine/services/pref_store.h"
#include "engine/ui/text.h"
#include "level/game_manager1.h"

namespace fh {
namespace {

namespace fs = std::filesystem;

// Plays the real level and menu scenes headless and checks what becomes of requests for spoken
// lines: which clips start, when, and how loud. A test opens a scene, sends requests by name with
// say(), lets frames pass with seconds(), then reads the null mixer's log, which keeps growing
// while the runner lives. Preferences needed at start-up go in through saved() before the scene
// opens, because the runner is given the same folder as its profile. An ASSERT that fails inside a
// helper leaves that helper alone, so the calling test still runs on.
class Announcer : public ::testing::Test {
protected:
    void SetUp() override {
        reset_process_statics();
        // The process id and the test's name make the folder its own, so tests running side by
        // side don't share a profile; what an earlier process with the same id left there is
        // removed below.
        dir = fs::temp_directory_path() / ("fh_voice_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        // The runner goes before its folder does, so no world is still using the profile when the
        // files are deleted.
        runner.reset();
        fs::remove_all(dir);
        reset_process_statics();
    }

    // Writes to the profile before the level opens it, as an earlier visit to the menu would.
    void saved(const std::function<void(PrefStore&)>& write) {
        // This world lives only for the call: it is gone before the runner opens the same
        // prefs.db.
        World w;
        write(w.add_system<PrefStore>(dir / "prefs.db"));
    }

    // Level 1 from the command line, started by its start control.
    void open_level() {
        RunnerOptions o;
        o.headless = true;
        o.quiet = true;
        o.level = 1;
        o.autostart = true;
        o.profile_dir = dir.string();
        runner = std::make_unique<HeadlessRunner>(o);
        ASSERT_TRUE(runner->start());
        // Thirty frames are half a second by the count seconds() uses, so a test's requests don't
        // arrive in the opening frames.
        for (int i = 0; i < 30; ++i) runner->frame();
    }
    // The menu scene, as the start-up scene leaves it.
    void open_menu() {
        RunnerOptions o;
        o.headless = true;
        o.quiet = true;
        o.scene = "main_menu";
        // About a billion frames, far more than a test steps through.
        o.frames = 1 << 30;
        o.profile_dir = dir.string();
        runner = std::make_unique<HeadlessRunner>(o);
        ASSERT_TRUE(runner->start());
        seconds(0.2f);
    }
    void tap(const std::string& path) {
        ASSERT_TRUE(tap_element(world(), path, 8)) << "nothing to tap at " << path;
        seconds(0.1f);
    }
    void wait_for_scene(const std::string& scene) {
        // Gives up after 600 frames, ten seconds at 60 a second; the assertion below then tells a
        // scene that arrived from a wait that ran out.
        for (int i = 0; i < 600 && world().system<SceneManager>().active_scene() != scene; ++i) runner->frame();
        ASSERT_EQ(world().system<SceneManager>().active_scene(), scene);
        seconds(0.2f);
    }
    // Play, the first weapon, the first chapter, level 1, START.
    void play_level_one_from_the_menu() {
        tap("/Canvas/main_menu_panel/play_button");
        tap("/Canvas/Weapon_Selection/next_button");
        tap("/Canvas/mission_selection_panel/chapter_1/unlocked");
        tap("/Canvas/level_selection_panel/grid/level_1/unlocked");
        wait_for_scene("1");
        GameObject* start = find_start_control(world());
        ASSERT_TRUE(start);
        ASSERT_TRUE(tap_element(world(), *start, 8));
        seconds(0.5f);
    }
    World& world() { return runner->world(); }
    void seconds(float s) {
        // Adding a half rounds to the nearest frame: 1 / 60.f must give one frame, even if the
        // product lands just under 1 and would be cut to 0.
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5f); ++i) runner->frame();
    }
    void say(const char* message) {
        GameObject* voice = world().find_with_tag("interactive_sound");
        ASSERT_TRUE(voice);
        voice->send_message(message);
    }
    // When (real seconds) each start of `clip` was heard.
    std::vector<double> heard(std::string_view clip) const {
        std::vector<double> at;
        // Reads the log from the runner's start, so a line heard before a scene change still
        // counts; callers that want just the new ones compare against an earlier size.
        for (const PlayRecord& r : runner->world().system<AudioSystem>().null_mixer()->log())
            if (r.clip == clip) at.push_back(r.time);
        return at;
    }
    std::vector<PlayRecord> voices_heard() const {
        std::vector<PlayRecord> out;
        // Keeps the spoken lines and the creatures' death cries and drops other sounds, such as
        // music, which would spoil the checks for silence.
        for (const PlayRecord& r : runner->world().system<AudioSystem>().null_mixer()->log())
            if (r.clip.starts_with("voice_") || r.clip.ends_with("_death") || r.clip.starts_with("creature_death"))
                out.push_back(r);
        return out;
    }

    fs::path dir;
    std::unique_ptr<HeadlessRunner> runner;
};

TEST_F(Announcer, OfThreeLinesAskedForTogetherTheSecondWaitsForTheFirstAndTheThirdPlaysAtOnce) {
    open_level();
    const double t0 = world().time().real;
    say("play_head_shot");
    seconds(0.2f);
    say("play_open_fire");
    seconds(0.2f);
    say("play_try_again");
    seconds(2.f);

    ASSERT_EQ(heard("voice_head_shot").size(), 1u);
    ASSERT_EQ(heard("voice_open_fire").size(), 1u);
    ASSERT_EQ(heard("voice_try_again").size(), 1u);
    EXPECT_NEAR(heard("voice_head_shot")[0] - t0, 0.0, 0.02);
    EXPECT_NEAR(heard("voice_try_again")[0] - t0, 0.4, 0.02);
    // The wait is the whole first line (1.2 s), counted from the second request.
    EXPECT_NEAR(heard("voice_open_fire")[0] - t0, 0.2 + 1.2, 0.03);
}

TEST_F(Announcer, MissionAccomplishedIsSaidOncePerLevel) {
    open_level();
    say("play_mission_accomplished");
    seconds(3);
    say("play_mission_accomplished");
    seconds(3);
    // Either of two clips may be the one said, so the starts of both are added up; three seconds
    // between the requests keep the second from being merely queued behind the first.
    EXPECT_EQ(heard("voice_mission_accomplished_1").size() + heard("voice_mission_accomplished_2").size(), 1u);
}

TEST_F(Announcer, MutedOnTheMenuEveryLineButTheWinIsSilentAndUnmutedTheyComeBackAtTheRestoredVolume) {
    saved([](PrefStore& p) { p.set_int("language_selected", 1); });
    open_menu();
    tap("/Canvas/main_menu_panel/sound_toggle");  // mute
    play_level_one_from_the_menu();
    EXPECT_TRUE(GameManager1::isSoundMute);
    for (const char* m : {"play_head_shot", "play_death", "EagleDeath", "play_looser", "play_request_air_support"}) say(m);
    seconds(0.5f);
    EXPECT_TRUE(voices_heard().empty());
    say("play_mission_accomplished");
    seconds(0.1f);
    const std::vector<PlayRecord> muted = voices_heard();
    ASSERT_EQ(muted.size(), 1u);
    EXPECT_TRUE(muted[0].clip.starts_with("voice_mission_accomplished_"));
    EXPECT_EQ(muted[0].volume, 0);  // said, at the muted volume

    tap("/HUD/ingame_penel/pause_button");
    tap("/HUD/pause_panel/home_button");
    wait_for_scene("main_menu");
    tap("/Canvas/main_menu_panel/sound_toggle");  // unmute: the sound volume comes back at 0.8
    play_level_one_from_the_menu();
    EXPECT_FALSE(GameManager1::isSoundMute);
    // The runner is the same one as in the muted part, so the log still holds the muted win; the
    // two new starts are found after this many entries.
    const std::size_t before = voices_heard().size();
    say("play_head_shot");
    say("EagleDeath");
    seconds(0.1f);
    const std::vector<PlayRecord> back = voices_heard();
    ASSERT_EQ(back.size(), before + 2);
    // A queued line is scaled by 0.3, giving 0.8 * 0.3 = 0.24, while the cry below plays at the
    // full 0.8.
    EXPECT_FLOAT_EQ(back[before].volume, 0.8f * 0.3f);  // a queued line at generic_vol
    EXPECT_FLOAT_EQ(back[before + 1].volume, 0.8f);
}

TEST_F(Announcer, AVolumeChangeReachesEverySourceOnTheNextFrame) {
    open_level();
    // The two values differ, so a source that followed the wrong preference would show.
    world().system<PrefStore>().set_float("sound_value", 0.25f);
    world().system<PrefStore>().set_float("music_value", 0.75f);
    seconds(1 / 60.f);
    int sources = 0;
    for (GameObject* o : world().objects())
        if (auto* src = o->get_component<AudioSource>(); src && o->active_in_hierarchy()) {
            ++sources;
            const bool music = o->name() == "ingame_music";
            EXPECT_FLOAT_EQ(src->volume, music ? 0.75f : 0.25f) << o->name();
        }
    // Without a lower bound the loop would also pass in a scene where it found no source to check.
    EXPECT_GT(sources, 3);
    EXPECT_FLOAT_EQ(GameManager1::sound_volume, 0.25f);
    EXPECT_FLOAT_EQ(GameManager1::music_volume, 0.75f);
}

TEST_F(Announcer, WithCaptionsOnASpokenLineIsWrittenForItsLengthAndACryIsNot) {
    saved([](PrefStore& p) { p.set_int("captions", 1); });
    open_level();
    GameObject* caption = world().find("/HUD/caption");
    ASSERT_TRUE(caption);
    EXPECT_FALSE(caption->active_self());
    // The cry comes first, while the caption is still hidden, so a caption wrongly raised by it
    // can't be mistaken for the spoken line's.
    say("EagleDeath");
    seconds(0.1f);
    EXPECT_FALSE(caption->active_self());
    say("play_request_air_support");
    seconds(0.1f);
    EXPECT_TRUE(caption->active_self());
    EXPECT_EQ(caption->get_component<Text>()->text, "Requesting air support!");
    seconds(2);
    EXPECT_FALSE(caption->active_self());
}

TEST_F(Announcer, ABadMansLeftNumberIsReported) {
    open_level();
    LogCapture log;
    GameObject* voice = world().find_with_tag("interactive_sound");
    // The number counts from zero: 2 plays the clip ending in 3. The 6 that follows is out of
    // range and must end in the log message.
    voice->send_message("play_mans_left", 2);
    voice->send_message("play_mans_left", 6);
    seconds(0.1f);
    EXPECT_EQ(heard("voice_mans_left_3").size(), 1u);
    EXPECT_TRUE(log.contains("check mans left array! there is a problem"));
}

}  // namespace
}  // namespace fh
