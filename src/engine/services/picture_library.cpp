/*
 * Keeps run-time pictures under names ending in a running number, so equal stems get different
 * names and an earlier picture is not replaced.
 */
#include "engine/services/picture_library.h"

namespace fh {

std::string PictureLibrary::add(std::string_view stem, Picture picture) {
    std::string name = std::string(prefix) + std::string(stem) + "#" + std::to_string(next_++);
    pictures_.emplace(name, std::make_shared<const Picture>(std::move(picture)));
    return name;
}

const Picture* PictureLibrary::find(std::string_view name) const {
    auto it = pictures_.find(name);
    return it == pictures_.end() ? nullptr : it->second.get();
}

}  // namespace fh
