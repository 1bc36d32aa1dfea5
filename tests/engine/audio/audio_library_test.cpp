/*
 * Checks how AudioLibrary turns a JSON catalogue and WAV files into clips, and how it reports
 * broken input. One test reads the packaged catalogue; the TempData tests write their own files
 * under a temporary root and point Assets at it. That has to happen before a library is created,
 * because by default its constructor loads the catalogue. A direct load() throws on bad data,
 * while the loading done by the constructor logs the error and leaves a usable library.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "engine/audio/audio_library.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/assets.h"

namespace fh {
namespace {

// Builds a 16-bit PCM WAV in memory: a 44-byte header, then interleaved samples. The lambdas write
// integers low byte first, as RIFF requires, whatever the byte order of the host.
std::string wav_16bit(int channels, int rate, int frames) {
    std::string out;
    auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) out.push_back(char(v >> (8 * i))); };
    auto u16 = [&](std::uint16_t v) { out.push_back(char(v)); out.push_back(char(v >> 8)); };
    const std::uint32_t data = static_cast<std::uint32_t>(frames * channels * 2);
    out += "RIFF";
    // The RIFF size leaves out its own first 8 bytes, so it is 44 - 8 = 36 plus the sample data.
    u32(36 + data);
    out += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(static_cast<std::uint16_t>(channels));
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate * channels * 2));
    u16(static_cast<std::uint16_t>(channels * 2));
    u16(16);
    out += "data";
    u32(data);
    // As signed 16-bit values these are 16384 and -16384, which divided by 32768 give 0.5 and
    // -0.5. In stereo the left channel is therefore -0.5 throughout and the right 0.5.
    for (int i = 0; i < frames * channels; ++i) u16(i % 2 ? 0x4000 : 0xC000);  // +0.5, -0.5
    return out;
}

struct TempData : ::testing::Test {
    // The test name is part of the path, so the tests of this fixture do not share a folder that
    // TearDown of another one removes.
    std::filesystem::path root = std::filesystem::temp_directory_path() /
                                 ("fh_audio_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    World world;
    void SetUp() override {
        std::filesystem::create_directories(root / "audio");
        world.system<Assets>().set_root(root);
    }
    void TearDown() override { std::filesystem::remove_all(root); }
    void write(const std::string& relative, const std::string& bytes) {
        std::ofstream(root / relative, std::ios::binary) << bytes;
    }
};

TEST(AudioCatalogue, PackagedCatalogueLoads) {
    World world;
    // Must exist before the library is requested, or messages logged while loading would be
    // missed.
    LogCapture log;
    auto& library = world.system<AudioLibrary>();
    EXPECT_TRUE(log.lines().empty());
    EXPECT_GT(library.size(), 0u);
    EXPECT_GT(library.length("gun_fire_sniper"), 0.f);
}

TEST_F(TempData, SamplesFromWavSetTheLength) {
    // 4000 frames at 8000 per second last 0.5 s, and two channels make 8000 samples.
    write("audio/step.wav", wav_16bit(2, 8000, 4000));
    write("audio/clips.json", R"({"clips": [{"name": "step", "file": "audio/step.wav"}, {"name": "hush", "length": 2.5}]})");
    auto& library = world.system<AudioLibrary>();
    auto step = library.find("step");
    ASSERT_TRUE(step);
    EXPECT_FLOAT_EQ(step->length, 0.5f);
    EXPECT_EQ(step->channels, 2);
    ASSERT_EQ(step->samples.size(), 8000u);
    EXPECT_FLOAT_EQ(step->samples[0], -0.5f);
    EXPECT_FLOAT_EQ(step->samples[1], 0.5f);
    EXPECT_FLOAT_EQ(library.length("hush"), 2.5f);
    // An entry with a length but no file is a valid clip without sound data.
    EXPECT_TRUE(library.find("hush")->samples.empty());
}

TEST_F(TempData, BrokenCataloguesNameFileAndEntry) {
    struct Case {
        const char* text;
        const char* expect;
    } cases[] = {
        {R"({"clips": [{"name": "a", "length": 1}, {"length": 1}]})", "clips[1]: needs a name"},
        {R"({"clips": [{"name": "a", "length": -1}]})", "clips[0] (a): length must be"},
        {R"({"clips": [{"name": "a", "lenght": 1}]})", "unknown field \"lenght\""},
        {R"({"clips": [{"name": "a", "file": "audio/missing.wav"}]})", "audio/missing.wav"},
        {R"({"clips": [{"name": "a", "file": "audio/bad.wav"}]})", "not a RIFF WAVE file"},
        {R"({"clips": [)", "audio/clips.json: "},
    };
    write("audio/bad.wav", "RIFX....WAVE");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        write("audio/clips.json", c.text);
        // Passing false skips the loading in the constructor, so the exception from load() reaches
        // the test.
        AudioLibrary library(world, false);
        try {
            library.load("audio/clips.json");
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.expect), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("audio/clips.json"), std::string::npos) << e.what();
        }
        // In the first case entry "a" is valid and comes before the broken one, yet it is not
        // kept: a load adds its whole catalogue or nothing.
        EXPECT_EQ(library.size(), 0u);  // nothing from a broken file
    }
    // As the default catalogue it is logged, and the library still serves clips added in code.
    LogCapture log;
    // The truncated text of the last case is still on disk, so this constructor meets a parse
    // error.
    AudioLibrary library(world);
    EXPECT_TRUE(log.contains("audio/clips.json"));
    library.add("late", 1);
    EXPECT_FLOAT_EQ(library.length("late"), 1.f);
}

}  // namespace
}  // namespace fh
