#pragma once
// Where a runtime's data files live (scenes, templates, controllers, clips...). Paths in data
// are relative to this root and may not leave it.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/world_system.h"

namespace fh {

class Assets : public WorldSystem {
public:
    explicit Assets(World& world, std::filesystem::path root = default_root());

    const std::filesystem::path& root() const { return root_; }
    void set_root(std::filesystem::path root) { root_ = std::move(root); }

    // The file for a data-relative path; nullopt when the path is absolute or climbs out.
    std::optional<std::filesystem::path> resolve(std::string_view relative) const;
    // The whole file; throws std::runtime_error naming the file when it cannot be read.
    std::string read_text(std::string_view relative) const;
    bool exists(std::string_view relative) const;

    // The packaged data folder (next to the sources in a build tree).
    static std::filesystem::path default_root();

private:
    std::filesystem::path root_;
};

}  // namespace fh
