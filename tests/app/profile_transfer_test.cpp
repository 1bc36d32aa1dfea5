// --export-profile and --import-profile as a player types them: the profile written to a file
// comes back into a fresh profile the same, and a file that is not a sound profile is refused
// with the profile left as it was.
#include "app/profile_transfer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/services/pref_store.h"
#include "engine/services/profile_archive.h"

namespace fh {
namespace {

namespace fs = std::filesystem;

// Takes a profile through export and import as command lines would, and compares what the
// preference databases hold afterwards. run() puts a program name first, because argv[0] is not
// read as an option, and hands back the parser's exit code when there is one, otherwise the
// transfer's. The argv pointers lead into words, so the vector must be complete before they are
// taken.
int run(std::vector<std::string> words) {
    words.insert(words.begin(), "fernhollow");
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    RunnerOptions options;
    if (auto code = parse_options(static_cast<int>(argv.size()), argv.data(), options)) return *code;
    return transfer_profile(options);
}

// Each call opens the database in a World of its own, so the entries come from the file and not
// from a store left open by an earlier step.
std::vector<ProfileArchive::Entry> entries_of(const fs::path& profile) {
    World w;
    return ProfileArchive::of(w.add_system<PrefStore>(profile / "prefs.db")).entries;
}

TEST(ProfileTransfer, ExportThenImportOnTheCommandLineAndARefusedFileChangesNothing) {
    const fs::path dir = fs::temp_directory_path() / ("fh_transfer_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    {
        // The inner block ends this World before the export opens the same database. An int, a
        // string and a float make the archive carry each kind of value.
        World w;
        PrefStore& s = w.add_system<PrefStore>(dir / "home" / "prefs.db");
        s.set_int("total_coins", 880);
        s.set_string("bind_scope", "x mouse_right pad_left_trigger");
        s.set_float("sen_value", 0.7f);
    }
    const std::string file = (dir / "carried.json").string();
    ASSERT_EQ(run({"--profile", (dir / "home").string(), "--export-profile", file}), 0);
    ASSERT_EQ(run({"--profile", (dir / "fresh").string(), "--import-profile", file}), 0);
    EXPECT_EQ(entries_of(dir / "fresh"), entries_of(dir / "home"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "fresh" / "kept"), fs::directory_iterator{}), 1);

    // The format and version match a real export, so only the contents can get it refused. The
    // temporary stream closes at the semicolon, which puts the text on disk before run() reads it.
    std::ofstream(dir / "foreign.json") << R"({"format": "fernhollow-profile", "version": 1, "checksum": "0", "entries": []})";
    const auto before = entries_of(dir / "fresh");
    EXPECT_EQ(run({"--profile", (dir / "fresh").string(), "--import-profile", (dir / "foreign.json").string()}), 1);
    EXPECT_EQ(entries_of(dir / "fresh"), before);
    EXPECT_EQ(run({"--import-profile", (dir / "nowhere.json").string()}), 2) << "no such file: a usage error";
    fs::remove_all(dir);
}

}  // namespace
}  // namespace fh
