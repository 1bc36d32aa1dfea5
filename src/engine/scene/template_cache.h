#pragma once
// Loads each template file once per runtime. A template is checked when it is first loaded
// (built in a scratch world, with every template it names), so instantiating it later cannot
// fail half way.
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/reflect.h"
#include "engine/core/world_system.h"

namespace fh {

class TemplateCache : public WorldSystem {
public:
    using WorldSystem::WorldSystem;

    // `path` is data-relative without ".json" ("templates/creatures/lion"). Throws LoadError.
    TemplateRef load(const std::string& path);
    void clear() { loaded_.clear(); }

private:
    std::unordered_map<std::string, TemplateRef> loaded_;
    std::unordered_set<std::string> checking_;
};

}  // namespace fh

#include <nlohmann/json_fwd.hpp>

namespace fh {
// Reads a data-relative file whole; throws LoadError naming it.
std::string read_data_file(World& world, const std::string& relative);
// Parses the text of a data-relative JSON file; throws LoadError naming the file (and the line
// and column of a syntax error).
nlohmann::json parse_data_text(const std::string& text, const std::string& relative);
// The two together.
nlohmann::json parse_data_file(World& world, const std::string& relative);
}  // namespace fh
