// The real program, killed without warning again and again on one profile: the store is
// whole after every kill, and nothing the player has earned goes backwards.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <thread>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// What one read of the store found. `integrity` holds SQLite's own verdict, "ok" for a whole
// store, or the error text when the file would not open. It stays empty if the check gave no row,
// which also fails the test.
struct Snapshot {
    std::string integrity;
    std::map<std::string, std::string> values;
};

Snapshot read_profile(const fs::path& file) {
    Snapshot out;
    sqlite3* db = nullptr;
    // Read-only without the create flag, so a missing store is an error here and not a new empty
    // file that would pass as whole.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // The message belongs to the handle, so it is copied before the close. SQLite hands out a
        // handle even when opening fails, and that one needs closing too.
        out.integrity = sqlite3_errmsg(db);
        sqlite3_close(db);
        return out;
    }
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &q, nullptr);
    if (sqlite3_step(q) == SQLITE_ROW) out.integrity = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
    sqlite3_finalize(q);
    sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &q, nullptr);
    while (sqlite3_step(q) == SQLITE_ROW) {
        // A NULL value is kept as an empty string, since a std::string cannot be built from a null
        // pointer.
        const auto* v = sqlite3_column_text(q, 1);
        out.values[reinterpret_cast<const char*>(sqlite3_column_text(q, 0))] = v ? reinterpret_cast<const char*>(v) : "";
    }
    sqlite3_finalize(q);
    sqlite3_close(db);
    return out;
}

// Starts a headless level the pilot plays on `profile`.
pid_t start_game(const fs::path& profile, int seed) {
    std::vector<std::string> words = {FH_PROGRAM, "--headless", "--level", "1", "--autoplay", "--quiet",
                                      "--profile", profile.string(), "--seed", std::to_string(seed)};
    // These pointers lead into the strings of `words`, which must stay alive and unchanged until
    // the spawn. The null at the end marks where the arguments stop.
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t io;
    posix_spawn_file_actions_init(&io);
    posix_spawn_file_actions_addopen(&io, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    posix_spawn(&pid, argv[0], &io, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&io);
    return pid;
}

// Waits for the game to end by itself; its run time.
double run_to_end(const fs::path& profile) {
    const auto t0 = Clock::now();
    int status = 0;
    waitpid(start_game(profile, 1), &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

TEST(Crash, FiftyKillsAtSeededMomentsNeverDamageTheStoreNorTakeAnythingBack) {
    const fs::path profile = fs::temp_directory_path() / ("fh_crash_" + std::to_string(::getpid()));
    fs::remove_all(profile);
    const fs::path file = profile / "prefs.db";
    // The uninterrupted run does two jobs: it earns the coins that later snapshots are held
    // against, and its length bounds the moments of the kills.
    const double whole_run = run_to_end(profile);
    Snapshot last = read_profile(file);
    ASSERT_EQ(last.integrity, "ok");
    ASSERT_GT(std::stoi(last.values["total_coins"]), 10) << "the pilot wins level 1";

    // The fixed seed repeats the same series of fractions, but they are scaled by `whole_run`, so
    // the actual delays differ from machine to machine.
    std::mt19937 seeded(20261224);
    std::uniform_real_distribution<double> moment(0, whole_run);
    int mid_run = 0;
    for (int kill = 0; kill < 50; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        const pid_t pid = start_game(profile, kill + 2);
        std::this_thread::sleep_for(std::chrono::duration<double>(moment(seeded)));
        int status = 0;
        // With WNOHANG, waitpid answers 0 while the child still runs, so only those kills are
        // counted as landing mid-run.
        mid_run += waitpid(pid, &status, WNOHANG) == 0;
        ::kill(pid, SIGKILL);
        // Waits until the process is really gone, so that the store is read with no writer left.
        waitpid(pid, &status, 0);

        const Snapshot now = read_profile(file);
        ASSERT_EQ(now.integrity, "ok");
        // Every key seen before must still be there, but only the two earned counters are compared
        // by value. From 30 coins, 30 or 45 passes and 29 fails.
        for (const auto& [key, value] : last.values) {
            ASSERT_TRUE(now.values.count(key)) << key << " was lost";
            if (key == "total_coins" || key == "levels_unlocked") {
                ASSERT_GE(std::stoi(now.values.at(key)), std::stoi(value)) << key << " went backwards";
            }
        }
        // Each kill is measured against the state after the one before, so progress made in
        // between raises the bar.
        last = now;
    }
    // How many land mid-run depends on the machine's load; some always do.
    EXPECT_GT(mid_run, 0) << "kills land while the game runs";
    std::printf("crash test: %d of 50 kills landed while the game ran (a whole run takes %.2f s)\n", mid_run, whole_run);
    fs::remove_all(profile);
}

}  // namespace
