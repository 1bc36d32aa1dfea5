// A profile carried in one file: what is exported comes back the same into a fresh profile,
// and a file that is damaged, cut short, edited, foreign or from a later version is refused
// before anything is replaced.
#include "engine/services/profile_archive.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/world.h"
#include "engine/services/pref_store.h"

namespace fh {
namespace {

namespace fs = std::filesystem;

// Gives each test its own folder, in which several stores can live side by side under different
// names, so a profile can move between them as it would between two machines.
class ProfileArchiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("fh_archive_" + std::to_string(::getpid()) + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // A store on its own file, as the game opens one.
    PrefStore& store_in(World& world, const std::string& name) { return world.add_system<PrefStore>(dir / name / "prefs.db"); }
    // The values are ones a text format easily spoils: a negative number, floats that need up to
    // nine digits to return exactly, and a string with a quote, a backslash, a line break and a
    // multi-byte character. Written with six digits, the smallest normal float would become
    // 1.17549e-38 and read back as a different number.
    static void fill(PrefStore& s) {
        s.set_int("total_coins", 1234567);
        s.set_int("levels_unlocked", -3);
        s.set_float("sen_value", 0.30000001f);
        s.set_float("tiny", 1.17549435e-38f);
        s.set_string("stars_value1", "0312\"\\\n€");
        s.set_string("bind_fire", "f mouse_left pad_right_trigger");
    }
    static std::string text_of(const fs::path& f) {
        // Binary mode keeps the bytes exactly as exported, since the tests below edit this text
        // and write it back.
        std::ifstream in(f, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void write(const fs::path& f, const std::string& text) { std::ofstream(f, std::ios::binary) << text; }

    fs::path dir;
};

TEST_F(ProfileArchiveTest, ExportThenImportIntoAFreshProfileGivesTheSameStoreAndKeepsTheOldOne) {
    const fs::path file = dir / "carried.json";
    std::vector<ProfileArchive::Entry> exported;
    {
        World home;
        PrefStore& s = store_in(home, "home");
        fill(s);
        s.commit();
        // Kept outside the block, so the comparison still has the entries after the first world
        // and its store are gone.
        exported = ProfileArchive::of(s).entries;
        std::string why;
        ASSERT_TRUE(export_profile(s, file, why)) << why;
    }

    World fresh;
    PrefStore& s = store_in(fresh, "fresh");
    s.set_int("only_here", 7);  // a fresh install's own first-run keys
    s.commit();
    std::string why;
    // The returned path is where the replaced profile was saved. An empty path means the import
    // was refused, with the reason in `why`.
    const fs::path kept = import_profile(s, file, dir / "fresh" / "kept", why);
    ASSERT_FALSE(kept.empty()) << why;
    // Equality also proves that an import replaces rather than merges: "only_here" must be gone.
    EXPECT_EQ(ProfileArchive::of(s).entries, exported) << "exactly the exported store, nothing of the old";
    EXPECT_EQ(s.get_string("stars_value1"), "0312\"\\\n€");
    EXPECT_EQ(s.get_float("sen_value"), 0.30000001f);

    // The replaced profile is kept as a file of the same kind, and is itself importable.
    const auto old = ProfileArchive::read(kept, why);
    ASSERT_TRUE(old) << why;
    ASSERT_EQ(old->entries.size(), 1u);
    EXPECT_EQ(old->entries[0].key, "only_here");

    // And it reached the file: a new opening of the profile reads the imported store.
    World reopened;
    // The first store is still open and no frame was stepped after the import, so these entries
    // can come only from the file, and the import must have committed them itself.
    EXPECT_EQ(ProfileArchive::of(store_in(reopened, "fresh")).entries, exported);
}

TEST_F(ProfileArchiveTest, ADamagedOrForeignFileIsRefusedAndNothingIsReplaced) {
    World world;
    PrefStore& s = store_in(world, "home");
    fill(s);
    s.commit();
    const fs::path good = dir / "good.json";
    std::string why;
    ASSERT_TRUE(export_profile(s, good, why));
    const std::string text = text_of(good);
    std::string edited = text;
    // Seven digits replace seven, so the file stays valid JSON of the same length and only the
    // checksum can reveal the change.
    edited.replace(edited.find("1234567"), 7, "9999999");
    std::string later = text;
    // This depends on the exporter putting one space after the colon. If the text were not found,
    // `replace` would throw. The expected reason is the version, so that check has to win over a
    // checksum complaint.
    later.replace(later.find("\"version\": 1"), 12, "\"version\": 2");

    // Each case pairs a file's bytes with a fragment its refusal must contain. The binary case
    // gives its length, 11, because the string would otherwise end at its first zero byte. The
    // 10000 open brackets must be stopped by a depth limit, not reported as a cut-off file.
    const struct {
        const char* what;
        std::string text;
        const char* reason;
    } cases[] = {
        {"cut short", text.substr(0, text.size() / 2), "damaged or cut short"},
        {"a value edited", edited, "checksum"},
        {"another program's JSON", R"({"format": "something-else", "version": 1, "entries": []})", "not a profile file of this game"},
        {"not JSON at all", std::string("\x89PNG\r\n\x1a\n\0\0\0", 11), "damaged or cut short"},
        {"empty", "", "damaged or cut short"},
        {"a later version", later, "later version"},
        {"nested without end", std::string(10000, '['), "nested too deep"},
    };
    const auto before = ProfileArchive::of(s).entries;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The same path is overwritten for each case.
        const fs::path bad = dir / "bad.json";
        write(bad, c.text);
        std::string reason;
        EXPECT_TRUE(import_profile(s, bad, dir / "kept", reason).empty());
        EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
        EXPECT_EQ(ProfileArchive::of(s).entries, before) << "the store is as it was";
        // The folder for replaced profiles must not appear, so the file has to be judged before
        // the current profile is set aside.
        EXPECT_FALSE(fs::exists(dir / "kept")) << "nothing was set aside either";
    }
    std::string reason;
    // A file that does not exist is refused in the same way, with an empty path. The wording of
    // its reason is left open.
    EXPECT_TRUE(import_profile(s, dir / "missing.json", dir / "kept", reason).empty());
    EXPECT_EQ(ProfileArchive::of(s).entries, before);
}

}  // namespace
}  // namespace fh
