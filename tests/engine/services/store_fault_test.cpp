// The store under the faults a player's machine has: another program holding the file, a
// second game on the profile, a full disk, a read-only profile, rows no game wrote, damaged
// files. In each the player's coins survive.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/services/pref_store.h"

namespace fh {
namespace {

namespace fs = std::filesystem;

// A raw SQLite connection, as another program on the machine would hold one.
struct Other {
    sqlite3* db = nullptr;
    // Creates the file when there is none, which the tests that build their own table rely on.
    explicit Other(const fs::path& file) { sqlite3_open(file.c_str(), &db); }
    ~Other() { sqlite3_close(db); }
    // Takes several statements in one string. A failed assertion returns from run() only, so the
    // test goes on and reports its later checks too.
    void run(const char* sql) { ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db); }
    std::string one(const char* sql) {
        sqlite3_stmt* q = nullptr;
        std::string out = "<none>";
        if (sqlite3_prepare_v2(db, sql, -1, &q, nullptr) == SQLITE_OK && sqlite3_step(q) == SQLITE_ROW) {
            const auto* t = sqlite3_column_text(q, 0);
            // The text belongs to the statement, so it is copied before sqlite3_finalize frees it.
            out = t ? reinterpret_cast<const char*>(t) : "NULL";
        }
        sqlite3_finalize(q);
        return out;
    }
};

// Gives each test its own directory with the profile at prefs.db. Tests usually write a profile,
// cause a fault, run a PrefStore in a World inside a block, and look at the disk through Other
// once the block has closed the store.
class StoreFault : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep runs side by side apart; what a killed run left under
        // the same name is cleared first.
        dir = fs::temp_directory_path() / ("fh_fault_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = dir / "prefs.db";
    }
    void TearDown() override {
        // A mounted directory cannot be removed, so the unmount comes first. MNT_DETACH works even
        // while a file on it is still open.
        if (mounted) ::umount2(dir.c_str(), MNT_DETACH);
        fs::remove_all(dir);
    }

    // A small RAM disk at `dir`, when the tests may mount one.
    bool mount_small_disk(const char* options) {
        if (::geteuid() != 0 || ::mount("tmpfs", dir.c_str(), "tmpfs", 0, options) != 0) return false;
        // An assignment, not a comparison: it records the mount for TearDown and returns true.
        return mounted = true;
    }

    // A profile as the game leaves it: 777 coins, level 4 unlocked, closed cleanly.
    void write_profile(const char* journal = "WAL") {
        {
            World world;
            auto& s = world.add_system<PrefStore>(file);
            s.set_int("total_coins", 777);
            s.set_int("levels_unlocked", 4);
            // The step writes what was set. The block then ends the world and closes the store
            // before another connection changes the journal mode, which needs the file to itself.
            world.step(1 / 60.f);
        }
        // The mode is kept in the file. With a rollback journal a reader blocks a commit, which it
        // would not do in WAL mode.
        if (std::string(journal) != "WAL") Other(file).run("PRAGMA journal_mode=DELETE");
    }
    // Opens a new connection for each call, so it sees committed rows only, not what a store still
    // holds in memory.
    std::string coins_on_disk() { return Other(file).one("SELECT value FROM prefs WHERE key = 'total_coins'"); }
    // Counts every file with the aside prefix, so a database moved together with its -wal counts
    // as two.
    int asides() {
        int n = 0;
        for (const auto& e : fs::directory_iterator(dir)) n += e.path().filename().string().starts_with("prefs.db.damaged-");
        return n;
    }
    // Frames of real time, as the game would run them.
    static void play(World& world, double seconds) {
        // play(world, 1.5) is 90 steps of 1/60 second, run back to back without a sleep between
        // them.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) world.step(1 / 60.f);
    }

    fs::path dir, file;
    bool mounted = false;
};

TEST_F(StoreFault, ALockHeldByAnotherProgramIsWaitedForAndNeverTakenForDamage) {
    write_profile("DELETE");
    Other reader(file);
    // The SELECT inside the transaction takes a shared lock and holds it until COMMIT. Others may
    // still read, but no commit can get the exclusive lock it needs.
    reader.run("BEGIN; SELECT count(*) FROM prefs;");  // a rollback-journal store with a reader
    LogCapture log;
    {
        World world;
        auto& s = world.add_system<PrefStore>(file);
        EXPECT_EQ(s.get_int("total_coins"), 777) << "a reader does not stop the game reading";
        s.set_int("total_coins", 787);
        world.step(1 / 60.f);
        EXPECT_EQ(s.saving(), PrefStore::Saving::Retrying) << "the commit waits for the reader";
        EXPECT_EQ(coins_on_disk(), "777");
        reader.run("COMMIT");
        play(world, 1.5);
        EXPECT_EQ(s.saving(), PrefStore::Saving::Saved);
        EXPECT_EQ(coins_on_disk(), "787") << "the held write lands once the lock is gone";
    }
    EXPECT_EQ(asides(), 0);
    EXPECT_TRUE(log.contains("saving works again"));

    // An exclusive lock that goes after a moment: opening waits for it.
    Other writer(file);
    writer.run("BEGIN EXCLUSIVE");
    // Opening the store blocks this thread, so the lock has to be let go from another one. This
    // thread leaves writer alone until the join.
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        writer.run("COMMIT");
    });
    {
        World world;
        auto& s = world.add_system<PrefStore>(file);
        EXPECT_EQ(s.get_int("total_coins"), 787);
        EXPECT_EQ(s.saving(), PrefStore::Saving::Saved);
    }
    // A std::thread destroyed unjoined ends the program, and this one uses writer, so the join
    // comes before both go.
    release.join();
    EXPECT_EQ(asides(), 0);
}

TEST_F(StoreFault, ALockThatStaysKeepsTheFileAndItsWal) {
    write_profile("DELETE");
    Other writer(file);
    writer.run("BEGIN EXCLUSIVE");
    LogCapture log;
    {
        World world;
        auto& s = world.add_system<PrefStore>(file);
        // Unsaved, not Retrying: the stored coins could not be read, so saving later would put
        // defaults over them.
        EXPECT_EQ(s.saving(), PrefStore::Saving::Unsaved);
        EXPECT_FALSE(s.saving_problem().empty());
        s.set_int("total_coins", 30);  // fresh defaults must never reach the player's file
        world.step(1 / 60.f);
    }
    writer.run("COMMIT");
    EXPECT_EQ(asides(), 0);
    EXPECT_FALSE(log.contains("moved"));
    EXPECT_EQ(coins_on_disk(), "777");
}

TEST_F(StoreFault, ASecondGameOnTheProfileReadsItButNeverWritesIt) {
    write_profile();
    World first_world, second_world;
    auto& first = first_world.add_system<PrefStore>(file);
    LogCapture log;
    auto& second = second_world.add_system<PrefStore>(file);
    EXPECT_EQ(second.saving(), PrefStore::Saving::InUse);
    EXPECT_NE(second.saving_problem().find("in use by another game"), std::string::npos);
    EXPECT_EQ(second.get_int("total_coins"), 777);

    // Both win a level: only the game that owns the profile saves, so no win is half lost.
    second.set_int("total_coins", second.get_int("total_coins") + 20);
    second_world.step(1 / 60.f);
    first.set_int("total_coins", first.get_int("total_coins") + 10);
    first_world.step(1 / 60.f);
    EXPECT_EQ(coins_on_disk(), "787");
    EXPECT_EQ(second.get_int("total_coins"), 797) << "the second game still plays with its own values";
    EXPECT_TRUE(log.contains("in use by another game"));
}

TEST_F(StoreFault, AFullDiskHoldsTheWritesRetriesAndSavesOnceSpaceReturns) {
    if (!mount_small_disk("size=512k")) GTEST_SKIP() << "needs root to mount a small tmpfs for a full disk";
    write_profile();
    LogCapture log;
    World world;
    auto& s = world.add_system<PrefStore>(file);
    {
        // Writes 4 KiB blocks until one fails, which a 512 KiB disk brings about before the 1 MiB
        // limit. The store is already open, so it is saving, not opening, that meets the full
        // disk.
        std::ofstream filler(dir / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), block.size()) && fs::file_size(dir / "filler") < (1 << 20)) filler.flush();
    }
    // Both values wait for the same commit, so the small one must not land without the large one:
    // the disk still shows 777.
    s.set_int("total_coins", 797);
    s.set_string("stars_value1", std::string(200000, '1'));  // more than the disk has left
    play(world, 10);
    EXPECT_EQ(s.saving(), PrefStore::Saving::Retrying);
    EXPECT_NE(s.saving_problem().find("cannot be saved"), std::string::npos);
    EXPECT_EQ(s.get_int("total_coins"), 797) << "the game plays on with what it holds";
    EXPECT_EQ(coins_on_disk(), "777") << "the old file stays whole";
    EXPECT_EQ(log.count("cannot be saved right now"), 1) << "one line when saving starts failing, not one a frame";

    fs::remove(dir / "filler");
    play(world, 35);  // past the longest back-off
    EXPECT_EQ(s.saving(), PrefStore::Saving::Saved);
    EXPECT_EQ(s.pending(), 0u);
    EXPECT_EQ(coins_on_disk(), "797");
    EXPECT_EQ(log.count("saving works again"), 1);
    EXPECT_EQ(asides(), 0);
}

// No room for the -shm a plain read makes: the file is still read, so the player sees their
// own progress, and what they do is saved once there is room. With a -wal left by a crash
// the rows in it are read too (through a copy made elsewhere).
TEST_F(StoreFault, NoRoomAtStartUpStillReadsTheProgressAndSavesItOnceThereIsRoom) {
    for (const bool with_wal : {false, true}) {
        SCOPED_TRACE(with_wal ? "a -wal left by a crash" : "closed cleanly");
        if (!mount_small_disk("size=512k,nr_inodes=8")) GTEST_SKIP() << "needs root to mount a small tmpfs";
        // The database is built off the small disk, as SQLite's own -wal and -shm files would need
        // inodes there.
        const fs::path elsewhere = fs::temp_directory_path() / ("fh_fault_src_" + std::to_string(::getpid()));
        fs::remove_all(elsewhere);
        fs::create_directories(elsewhere);
        {
            Other writer(elsewhere / "prefs.db");
            writer.run("PRAGMA journal_mode=WAL; CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value);"
                       "INSERT INTO prefs VALUES('total_coins', 'int', 700), ('levels_unlocked', 'int', 5);");
            if (with_wal) {
                // Without automatic checkpoints the update stays in the -wal. Both files are
                // copied while the connection is open, because closing the last one would move the
                // rows into the database and delete the -wal.
                writer.run("PRAGMA wal_autocheckpoint=0; UPDATE prefs SET value = 777 WHERE key = 'total_coins';");
                fs::copy_file(elsewhere / "prefs.db", file);  // as a kill -9 leaves them
                fs::copy_file(elsewhere / "prefs.db-wal", dir / "prefs.db-wal");
            } else {
                writer.run("UPDATE prefs SET value = 777 WHERE key = 'total_coins';");
            }
        }
        // Copied after the block has closed the connection, when the checkpoint on close has put
        // 777 in the database file itself.
        if (!with_wal) fs::copy_file(elsewhere / "prefs.db", file);
        fs::remove_all(elsewhere);
        // Counts the empty files that could be made before the disk had no inode left, so that
        // exactly these can be removed later.
        int fillers = 0;
        while (std::ofstream(dir / ("inode" + std::to_string(fillers)))) ++fillers;  // no inodes left
        LogCapture log;
        {
            World world;
            auto& s = world.add_system<PrefStore>(file);
            EXPECT_EQ(s.get_int("total_coins"), 777) << "the player's own coins, not a fresh game";
            EXPECT_EQ(s.get_int("levels_unlocked"), 5);
            EXPECT_EQ(s.saving(), PrefStore::Saving::Retrying);
            s.set_int("total_coins", 797);
            play(world, 4);
            EXPECT_EQ(s.saving(), PrefStore::Saving::Retrying);
            EXPECT_FALSE(log.contains("will not be saved"));
            for (int i = 0; i < fillers; ++i) fs::remove(dir / ("inode" + std::to_string(i)));
            play(world, 35);  // past the longest back-off
            EXPECT_EQ(s.saving(), PrefStore::Saving::Saved);
            EXPECT_EQ(s.pending(), 0u);
        }
        EXPECT_EQ(asides(), 0);
        EXPECT_EQ(log.count("saving works again"), 1);
        EXPECT_FALSE(log.contains("could not be saved"));
        {
            // A new world reads from the disk, so 797 here was saved and not just remembered.
            World world;
            auto& again = world.add_system<PrefStore>(file);
            EXPECT_EQ(again.get_int("total_coins"), 797);
            EXPECT_EQ(again.get_int("levels_unlocked"), 5);
        }
        ::umount2(dir.c_str(), MNT_DETACH);
        // The next pass mounts on the same directory, so this one unmounts by hand and clears the
        // flag, or TearDown would unmount a second time.
        mounted = false;
    }
}

// A first start on a disk with no free inodes: there is no saved game to protect, so the new
// player's start is kept and saved once there is room for the file.
TEST_F(StoreFault, AFirstStartWithNoRoomSavesOnceThereIsRoom) {
    if (!mount_small_disk("size=512k,nr_inodes=8")) GTEST_SKIP() << "needs root to mount a small tmpfs";
    int fillers = 0;
    while (std::ofstream(dir / ("inode" + std::to_string(fillers)))) ++fillers;
    World world;
    // No prefs.db exists yet and none can be made, so the store starts empty and Retrying, unlike
    // the locked file, which held a game and gave Unsaved.
    auto& s = world.add_system<PrefStore>(file);
    EXPECT_EQ(s.saving(), PrefStore::Saving::Retrying);
    s.set_int("total_coins", 10);
    play(world, 2);
    for (int i = 0; i < fillers; ++i) fs::remove(dir / ("inode" + std::to_string(i)));
    play(world, 35);
    EXPECT_EQ(s.saving(), PrefStore::Saving::Saved);
    EXPECT_EQ(coins_on_disk(), "10");
}

TEST_F(StoreFault, AReadOnlyProfileIsReadAndPlayedWithWritesInMemory) {
    const bool ro_disk = mount_small_disk("size=512k");
    // Root can write whatever the modes say, so without a mount the test only means something for
    // an ordinary user.
    if (!ro_disk && ::geteuid() == 0) GTEST_SKIP() << "root ignores file modes and no tmpfs could be mounted";
    write_profile();
    // The profile is written before the disk or directory turns read-only. Without a mount the
    // directory loses its write permission, so no journal, -wal or -shm can be made beside the
    // database.
    if (ro_disk)
        ASSERT_EQ(::mount("tmpfs", dir.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=512k"), 0);
    else
        fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    LogCapture log;
    {
        World world;
        auto& s = world.add_system<PrefStore>(file);
        EXPECT_EQ(s.saving(), PrefStore::Saving::ReadOnly);
        EXPECT_EQ(s.get_int("total_coins"), 777);
        EXPECT_EQ(s.get_int("levels_unlocked"), 4);
        s.set_int("total_coins", 787);
        world.step(1 / 60.f);
        EXPECT_EQ(s.get_int("total_coins"), 787);
    }
    EXPECT_TRUE(log.contains("read-only"));
    EXPECT_FALSE(log.contains("moved")) << "nothing was moved";
    EXPECT_EQ(asides(), 0);
    // TearDown cannot empty a directory it may not write to.
    if (!ro_disk) fs::permissions(dir, fs::perms::owner_all);
}

TEST_F(StoreFault, BadRowsAreSkippedOrKeptAsideAndNeverStopTheGame) {
    {
        Other other(file);
        // A table made without the game's constraints, as another tool might leave it.
        other.run("CREATE TABLE prefs(key, kind, value);"
                  "INSERT INTO prefs VALUES(NULL, 'int', 5);"
                  "INSERT INTO prefs VALUES('medic_pack_count', NULL, 3);"
                  "INSERT INTO prefs VALUES('air_strike_count', 'blob', 2);"
                  "INSERT INTO prefs VALUES('total_coins', 'string', '777');"
                  "INSERT INTO prefs VALUES('sound_value', 'int', 1);"
                  "INSERT INTO prefs VALUES('levels_unlocked', 'int', 'lots');");
    }
    LogCapture log;
    {
        World world;
        auto& s = world.add_system<PrefStore>(file);
        // The null key, the null kind and the kind 'blob' make three; rows with a known kind but
        // an odd value are not skipped.
        EXPECT_EQ(log.count("skipped"), 3) << "one line for each row without a key or with an unknown kind";
        EXPECT_FALSE(s.has_key("medic_pack_count"));
        EXPECT_EQ(s.get_int("total_coins"), 777) << "an exact number stored as text reads as that number";
        EXPECT_EQ(s.get_float("sound_value"), 1.f);
        EXPECT_EQ(s.get_int("levels_unlocked", -1), -1) << "text that is no number reads as the default";
        s.set_int("total_coins", s.get_int("total_coins") + 10);
        s.set_int("levels_unlocked", 1);
        world.step(1 / 60.f);
        EXPECT_EQ(s.saving(), PrefStore::Saving::Saved);
    }
    EXPECT_EQ(asides(), 0) << "a readable file with odd rows is not damage";
    Other check(file);
    EXPECT_EQ(check.one("SELECT value FROM prefs WHERE key = 'total_coins'"), "787");
    EXPECT_EQ(check.one("SELECT value FROM prefs_displaced WHERE key = 'levels_unlocked'"), "lots")
        << "what was written over is kept";
    // The value was readable as 777, yet its kind was string, so the row is kept before an int
    // replaces it.
    EXPECT_EQ(check.one("SELECT kind || ':' || value FROM prefs_displaced WHERE key = 'total_coins'"), "string:777");
    EXPECT_EQ(check.one("SELECT count(*) FROM prefs WHERE key IS NULL"), "1") << "rows the game cannot read stay";
}

// Values no int or float can hold read as the default, and are kept before the game's own
// value replaces them.
TEST_F(StoreFault, ValuesBeyondTheirKindAreKeptAsideBeforeTheyAreWrittenOver) {
    // Two values fall outside int, -2147483649 by just one, and 1e300 is beyond float's largest,
    // about 3.4e38. 2147483647 is the largest int and has to be read as it stands.
    Other(file).run("CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value);"
                    "INSERT INTO prefs VALUES('total_coins', 'int', 99999999999);"
                    "INSERT INTO prefs VALUES('medic_pack_count', 'int', -2147483649);"
                    "INSERT INTO prefs VALUES('sound_value', 'float', 1e300);"
                    "INSERT INTO prefs VALUES('air_strike_count', 'int', 2147483647);");
    {
        World world;
        auto& s = world.add_system<PrefStore>(file);
        EXPECT_EQ(s.get_int("total_coins"), 0);
        EXPECT_EQ(s.get_int("air_strike_count"), 2147483647);
        s.set_int("total_coins", 10);
        s.set_int("medic_pack_count", 3);
        s.set_float("sound_value", 0.5f);
        s.set_int("air_strike_count", 2);
        world.step(1 / 60.f);
    }
    Other check(file);
    EXPECT_EQ(check.one("SELECT value FROM prefs_displaced WHERE key = 'total_coins'"), "99999999999");
    EXPECT_EQ(check.one("SELECT value FROM prefs_displaced WHERE key = 'medic_pack_count'"), "-2147483649");
    EXPECT_EQ(check.one("SELECT value FROM prefs_displaced WHERE key = 'sound_value'"), "1.0e+300");
    EXPECT_EQ(check.one("SELECT count(*) FROM prefs_displaced WHERE key = 'air_strike_count'"), "0") << "a value in range is not";
    EXPECT_EQ(check.one("SELECT value FROM prefs WHERE key = 'total_coins'"), "10");
}

// A table without the game's key holding one key twice: which row is the player's cannot be
// told, so the file is damage, moved aside whole, and never written over.
TEST_F(StoreFault, AKeyStoredTwiceIsDamageAndTheFileGoesAsideWhole) {
    Other(file).run("CREATE TABLE prefs(key, kind, value);"
                    "INSERT INTO prefs VALUES('total_coins', 'int', 777), ('total_coins', 'int', 5);");
    LogCapture log;
    {
        World world;
        auto& s = world.add_system<PrefStore>(file);
        EXPECT_FALSE(s.has_key("total_coins"));
        // No step follows: the value reaches the new file when the world closes the store, as the
        // last check shows.
        s.set_int("total_coins", 10);
    }
    EXPECT_TRUE(log.contains("\"total_coins\" is stored twice"));
    // At least one, as a -wal may have been moved along with the database; the loop passes over
    // that, since it is no database to open.
    ASSERT_GE(asides(), 1);
    for (const auto& e : fs::directory_iterator(dir))
        if (const std::string name = e.path().filename().string();
            name.starts_with("prefs.db.damaged-") && !name.ends_with("-wal")) {
            EXPECT_EQ(Other(e.path()).one("SELECT group_concat(value) FROM prefs WHERE key = 'total_coins'"), "777,5");
        }
    EXPECT_EQ(coins_on_disk(), "10");
}

TEST_F(StoreFault, DamagedFilesGoAsideUnderTheirOwnNamesWithTheirWal) {
    LogCapture log;
    for (int i = 0; i < 2; ++i) {  // twice within one second
        // A SQLite file starts with a fixed header, so these bytes are no database. The number at
        // the end makes the two rounds differ, which lets the set below show that no copy replaced
        // another.
        std::ofstream(file, std::ios::binary) << std::string(4096, '\x7f') << "not a database " << i;
        std::ofstream(dir / "prefs.db-wal", std::ios::binary) << "wal " << i;
        World world;
        auto& s = world.add_system<PrefStore>(file);
        EXPECT_EQ(s.size(), 0u);
        EXPECT_EQ(s.saving(), PrefStore::Saving::Saved);
        s.set_int("total_coins", 10);
    }
    EXPECT_EQ(asides(), 4) << "two copies and their two -wal files, none overwritten";
    std::set<std::string> contents;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().starts_with("prefs.db.damaged-")) {
            std::ifstream in(e.path(), std::ios::binary);
            contents.insert(std::string(std::istreambuf_iterator<char>(in), {}));
        }
    EXPECT_EQ(contents.size(), 4u);
    EXPECT_EQ(log.count("moved to"), 2);
    EXPECT_EQ(coins_on_disk(), "10");
}

}  // namespace
}  // namespace fh
