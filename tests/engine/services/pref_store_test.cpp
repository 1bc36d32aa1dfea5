/*
 * Checks the key-value store in memory, on an SQLite file, on a damaged file and on a path that
 * cannot be created. Writes are visible to the getters at once, while the file changes when
 * `World::step()` ends the frame or the world is destroyed. `rows_on_disk()` looks at the file
 * through its own connection, so what is saved can be told apart from what the store holds in
 * memory.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/services/pref_store.h"

namespace fh {
namespace {

namespace fs = std::filesystem;

class StoreFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("fh_store_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = dir / "prefs.db";
    }
    void TearDown() override { fs::remove_all(dir); }

    // What another reader of the file sees, through SQLite itself.
    int rows_on_disk() {
        // The connection is read-only, so looking cannot create the file. A file or table that
        // cannot be read gives -1, because stepping a null statement does not return a row, and so
        // differs from an empty table, which gives 0.
        sqlite3* db = nullptr;
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* q = nullptr;
        sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs", -1, &q, nullptr);
        int n = sqlite3_step(q) == SQLITE_ROW ? sqlite3_column_int(q, 0) : -1;
        sqlite3_finalize(q);
        sqlite3_close(db);
        return n;
    }

    fs::path dir, file;
};

TEST(PrefStoreValues, KindsDefaultsAndDeletes) {
    World world;
    auto& s = world.system<PrefStore>();  // in memory
    EXPECT_FALSE(s.has_key("total_coins"));
    EXPECT_EQ(s.get_int("total_coins"), 0);
    EXPECT_EQ(s.get_int("total_coins", 7), 7);
    EXPECT_EQ(s.get_float("sound_value"), 0.f);
    EXPECT_EQ(s.get_string("Music"), "");

    s.set_int("total_coins", 10);
    s.set_float("sound_value", 0.5f);
    s.set_string("Music", "yes");
    EXPECT_EQ(s.get_int("total_coins"), 10);
    EXPECT_EQ(s.get_float("sound_value"), 0.5f);
    EXPECT_EQ(s.get_string("Music"), "yes");
    // The stored 0.5 is not converted to an integer: the caller's default of -1 comes back.
    EXPECT_EQ(s.get_int("sound_value", -1), -1) << "a key of another kind reads as the default";

    s.set_float("total_coins", 2.5f);  // a write of another kind replaces the value
    EXPECT_EQ(s.kind_of("total_coins"), PrefStore::Kind::Float);
    s.delete_key("Music");
    EXPECT_FALSE(s.has_key("Music"));
}

TEST_F(StoreFile, SurvivesReopenAndCommitsOncePerFrame) {
    {
        World world;
        auto& s = world.add_system<PrefStore>(file);
        s.set_int("levels_unlocked", 4);
        s.set_string("stars_value1", std::string(61, '0'));
        s.set_float("music_value", 0.25f);
        // Zero rather than -1 also shows that the table already exists once the store is opened.
        EXPECT_EQ(rows_on_disk(), 0) << "nothing is written before the frame ends";
        world.step(1 / 60.f);
        EXPECT_EQ(rows_on_disk(), 3);
        // No frame follows these two changes, so they reach the file only if closing the world
        // commits them. The reopened store must then show 5 and no "music_value".
        s.set_int("levels_unlocked", 5);
        s.delete_key("music_value");
    }  // closing commits what is pending
    World world;
    auto& s = world.add_system<PrefStore>(file);
    EXPECT_EQ(s.get_int("levels_unlocked"), 5);
    EXPECT_EQ(s.get_string("stars_value1"), std::string(61, '0'));
    EXPECT_FALSE(s.has_key("music_value"));
}

TEST_F(StoreFile, DamagedFileIsMovedAsideAndAFreshStoreIsMade) {
    // These 4110 bytes lack the header an SQLite file starts with. The temporary stream closes at
    // the end of the statement, so they are on disk before the store opens.
    std::ofstream(file, std::ios::binary) << std::string(4096, '\x7f') << "not a database";
    // Created before the store, so that messages logged while the file is being opened are
    // captured too.
    LogCapture log;
    World world;
    auto& s = world.add_system<PrefStore>(file);
    EXPECT_EQ(s.size(), 0u);
    s.set_int("total_coins", 10);
    world.step(1 / 60.f);
    EXPECT_EQ(rows_on_disk(), 1);
    EXPECT_TRUE(log.contains("could not be read"));
    int aside = 0;
    // Each match adds one. The fresh "prefs.db" is not counted, as its name is shorter than the
    // prefix.
    for (const auto& e : fs::directory_iterator(dir)) aside += e.path().filename().string().starts_with("prefs.db.damaged-");
    EXPECT_EQ(aside, 1) << "the damaged file is kept for inspection";
}

TEST_F(StoreFile, UnwritableFolderFallsBackToMemory) {
    LogCapture log;
    World world;
    // Folders cannot be created under /proc even by root, so opening fails whichever user runs the
    // test.
    auto& s = world.add_system<PrefStore>(fs::path("/proc/fernhollow_no_such_dir/prefs.db"));
    s.set_int("total_coins", 10);
    EXPECT_EQ(s.get_int("total_coins"), 10);
    // The end of a frame is when a save falls due, so the state and the log are checked after this
    // step.
    world.step(1 / 60.f);
    // No file, so no saved game to protect: the store keeps trying, and says so.
    EXPECT_EQ(s.saving(), PrefStore::Saving::Retrying);
    EXPECT_TRUE(log.contains("cannot be saved right now"));
}

}  // namespace
}  // namespace fh
