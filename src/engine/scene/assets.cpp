/*
 * Maps data-relative names to files under one root folder; existence tests and reads both go
 * through resolve, which judges a path by its text alone and does not touch the disk.
 */
#include "engine/scene/assets.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fh {

Assets::Assets(World& world, std::filesystem::path root) : WorldSystem(world), root_(std::move(root)) {}

std::filesystem::path Assets::default_root() {
    // The environment wins over the folder set at build time, and "data" in the working directory
    // is the last resort.
    if (const char* env = std::getenv("FERNHOLLOW_DATA")) return env;
#ifdef FH_DEFAULT_DATA_DIR
    return FH_DEFAULT_DATA_DIR;
#else
    return "data";
#endif
}

std::optional<std::filesystem::path> Assets::resolve(std::string_view relative) const {
    // Normalizing moves any climb to the front, so testing the first part is enough: "a/../../b"
    // becomes "../b" and is refused, "a/../b" becomes "b" and passes.
    const std::filesystem::path rel = std::filesystem::path(relative).lexically_normal();
    if (rel.empty() || rel.is_absolute() || *rel.begin() == "..") return std::nullopt;
    return root_ / rel;
}

bool Assets::exists(std::string_view relative) const {
    auto p = resolve(relative);
    return p && std::filesystem::is_regular_file(*p);
}

std::string Assets::read_text(std::string_view relative) const {
    auto p = resolve(relative);
    if (!p) throw std::runtime_error(std::string(relative) + ": not a path inside the data folder");
    std::ifstream in(*p, std::ios::binary);
    if (!in) throw std::runtime_error(p->string() + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace fh
