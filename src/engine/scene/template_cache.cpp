#include "engine/scene/template_cache.h"

#include <nlohmann/json.hpp>

#include "engine/core/world.h"
#include "engine/scene/assets.h"
#include "engine/scene/object_template.h"
#include "engine/scene/scene_loader.h"

namespace fh {

std::string read_data_file(World& world, const std::string& relative) {
    try {
        return world.system<Assets>().read_text(relative);
    } catch (const std::exception& e) {
        throw LoadError(e.what());
    }
}

nlohmann::json parse_data_text(const std::string& text, const std::string& relative) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        // The parser's message carries the line and column; a number too large for any type
        // is reported the same way.
        throw LoadError("data/" + relative + ": " + e.what());
    }
}

nlohmann::json parse_data_file(World& world, const std::string& relative) {
    return parse_data_text(read_data_file(world, relative), relative);
}

TemplateRef TemplateCache::load(const std::string& path) {
    if (auto it = loaded_.find(path); it != loaded_.end()) return it->second;
    const std::string file = path + ".json";
    auto tpl = std::make_shared<const ObjectTemplate>(path, parse_data_file(world(), file));
    loaded_.emplace(path, tpl);
    // A template that names itself (directly or round about) is already being checked.
    if (checking_.insert(path).second) {
        try {
            validate_objects(world(), nlohmann::json::array({tpl->root()}), "data/" + file, path);
        } catch (...) {
            checking_.erase(path);
            loaded_.erase(path);
            throw;
        }
        checking_.erase(path);
    }
    return tpl;
}

}  // namespace fh
