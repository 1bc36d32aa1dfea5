// Any bytes as the player's prefs.db: the store opens (moving a damaged file aside, or reading
// what it can), answers reads, takes a write and commits it, and never crashes.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "fuzz_scratch.h"
#include "engine/services/pref_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // In memory where the system has it: syncing to a disk would be most of each run.
    static const std::filesystem::path dir = fh_fuzz_scratch("store");
    static const fh::LogCapture quiet;  // the store's lines would drown the fuzzer's own
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "prefs.db", std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    {
        fh::World world;
        auto& store = world.add_system<fh::PrefStore>(dir / "prefs.db");
        const int coins = store.get_int("total_coins");
        (void)store.get_float("sound_value");
        (void)store.get_string("Music");
        store.set_int("total_coins", coins + 1);
        store.set_string("stars_value1", std::string(61, '0'));
        world.step(1 / 60.f);
    }
    return 0;
}
