#pragma once
// Pictures made at run time (downloads, icons cut from a sheet) under names that widgets use
// like packaged sprite names; the renderer looks here before the data folder. A name, once
// given, always means the same pixels, so a renderer may keep its texture.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/world_system.h"
#include "engine/services/picture.h"

namespace fh {

class PictureLibrary : public WorldSystem {
public:
    using WorldSystem::WorldSystem;

    // Stores the picture under a fresh name that starts with `stem`; returns the name.
    std::string add(std::string_view stem, Picture picture);
    const Picture* find(std::string_view name) const;
    std::size_t size() const { return pictures_.size(); }

    // Names made by add() start with this, so they never clash with a data file.
    static constexpr std::string_view prefix = "runtime:";

private:
    std::map<std::string, std::shared_ptr<const Picture>, std::less<>> pictures_;
    int next_ = 1;
};

}  // namespace fh
