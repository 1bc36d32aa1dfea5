#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_clip.h"

namespace fh {
namespace {

const std::filesystem::path sounds = std::filesystem::path(FH_SOURCE_DIR) / "data" / "sounds";

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The generator keeps the peak and RMS of every clip it compressed (it checks them with another
// decoder, hence a little slack here); decoded, each must sound as loud as its source and last exactly as long as the catalogue says (a music loop that gained
// or lost a few samples would no longer meet its own start).
TEST(CompressedClips, DecodeToTheLevelsAndLengthOfTheirSource) {
    if (!std::filesystem::exists(sounds / "levels.json")) GTEST_SKIP() << "no compressed clips: run scripts/setup";
    const auto table = nlohmann::json::parse(read_file(sounds / "levels.json"));
    const auto catalogue = nlohmann::json::parse(read_file(std::filesystem::path(FH_SOURCE_DIR) / "data/audio/clips.json"));
    ASSERT_GE(table.size(), 3u) << "the three music loops at least";
    for (const auto& [name, source] : table.items()) {
        SCOPED_TRACE(name);
        AudioClip clip;
        decode_sound(read_file(sounds / (name + ".ogg")), clip);
        ASSERT_EQ(clip.channels, 1);
        double peak = 0, sum = 0;
        for (float v : clip.samples) {
            peak = std::max(peak, double(std::fabs(v)));
            sum += double(v) * v;
        }
        const double rms = std::sqrt(sum / double(clip.samples.size()));
        EXPECT_NEAR(peak, source["peak"].get<double>(), 0.06 * source["peak"].get<double>());
        EXPECT_NEAR(rms, source["rms"].get<double>(), 0.025 * source["rms"].get<double>());
        for (const auto& entry : catalogue["clips"])
            if (entry["name"] == name) {
                EXPECT_NEAR(clip.length, entry["length"].get<double>(), 1.0 / clip.sample_rate);
            }
    }
}

}  // namespace
}  // namespace fh
