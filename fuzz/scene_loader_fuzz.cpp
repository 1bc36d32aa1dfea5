// Any bytes as a scene file and as a template file: the loader either builds them or throws a
// LoadError naming the file; it never crashes, hangs or lets another exception out.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/world.h"
#include "fuzz_scratch.h"
#include "engine/scene/assets.h"
#include "engine/scene/load_error.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/template_cache.h"

namespace {

// A data folder of its own, with the packaged templates beside the file under test, so
// references to them resolve as they do in the game.
const std::filesystem::path& data_root() {
    static const std::filesystem::path root = [] {
        auto dir = fh_fuzz_scratch("scene");
        std::filesystem::create_directories(dir / "scenes");
        std::error_code ec;
        std::filesystem::create_directory_symlink(fh::Assets::default_root() / "templates", dir / "templates", ec);
        std::filesystem::create_directories(dir / "fuzz");
        return dir;
    }();
    return root;
}

void write(const std::filesystem::path& file, const uint8_t* data, size_t size) {
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto& root = data_root();
    write(root / "scenes/fuzz.json", data, size);
    write(root / "fuzz/piece.json", data, size);
    fh::World world;
    world.add_system<fh::Assets>(root);
    try {
        world.system<fh::SceneManager>().load_now("fuzz");
        world.step(1 / 60.f);
    } catch (const fh::LoadError&) {
    }
    try {
        world.system<fh::TemplateCache>().load("fuzz/piece");
    } catch (const fh::LoadError&) {
    }
    return 0;
}
