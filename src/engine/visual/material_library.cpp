/*
 * Keeps one shared material per name and fills the table from a JSON catalogue. The constructor
 * loads the catalogue if it exists; load checks the whole document into a local list before
 * passing anything to define. Lookups go through find, which may return null, or shared, which
 * creates what is missing.
 */
#include "engine/visual/material_library.h"

#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/assets.h"

namespace fh {

MaterialLibrary::MaterialLibrary(World& world, bool load_catalogue) : WorldSystem(world) {
    if (!load_catalogue || !world.system<Assets>().exists(catalogue)) return;
    // An error caught here leaves the table empty, and shared then makes default materials as
    // names are asked for.
    try {
        load(catalogue);
    } catch (const std::exception& e) {
        log_line(e.what());
    }
}

std::shared_ptr<Material> MaterialLibrary::find(std::string_view name) const {
    auto it = materials_.find(name);
    return it == materials_.end() ? nullptr : it->second;
}

std::shared_ptr<Material> MaterialLibrary::shared(std::string_view name) {
    // The map's transparent comparison lets a string_view be looked up without building a string.
    auto it = materials_.find(name);
    if (it != materials_.end()) return it->second;
    // An empty name yields a material called "Default" but stored under the empty key, so asking
    // for "Default" gives a different instance.
    auto made = std::make_shared<Material>(name.empty() ? std::string("Default") : std::string(name));
    materials_.emplace(std::string(name), made);
    return made;
}

std::shared_ptr<Material> MaterialLibrary::define(Material material) {
    auto made = std::make_shared<Material>(std::move(material));
    // Swaps the pointer in the table and leaves the old object untouched, which is why its holders
    // see no change.
    materials_[made->name()] = made;
    return made;
}

void MaterialLibrary::load(std::string_view relative) {
    const std::string file(relative);
    // Always throws, so the code after a failed check can rely on the condition it tested.
    auto fail = [&](const std::string& where, const std::string& problem) {
        throw std::runtime_error(file + ": " + where + (where.empty() ? "" : ": ") + problem);
    };
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(world().system<Assets>().read_text(relative));
    } catch (const nlohmann::json::exception& e) {
        // Gives parse errors the same exception type and file prefix as the checks below.
        fail("", e.what());
    }
    if (!doc.is_object() || !doc.contains("materials") || !doc["materials"].is_array())
        fail("", "expected {\"materials\": [...]}");

    auto read_color = [&](const nlohmann::json& v, const std::string& where) {
        if (!v.is_array() || v.size() < 3 || v.size() > 4) fail(where, "a colour is [r, g, b] or [r, g, b, a]");
        // Starts at 1 in all channels, so [1, 0, 0] becomes opaque red with alpha 1.
        Color c(1);
        for (std::size_t k = 0; k < v.size(); ++k) {
            if (!v[k].is_number()) fail(where, "colour channels are numbers");
            c[static_cast<int>(k)] = v[k].get<float>();
        }
        return c;
    };

    // Collected here first, so an error in a late entry leaves the table as it was.
    std::vector<Material> loaded;
    const auto& list = doc["materials"];
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto& entry = list[i];
        std::string where = "materials[" + std::to_string(i) + "]";
        if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string())
            fail(where, "needs a name");
        // The name is read ahead of the other fields, so errors in those can quote it.
        Material m(entry["name"].get<std::string>());
        where += " (" + m.name() + ")";
        for (const auto& [key, value] : entry.items()) {
            if (key == "name") continue;
            if (key == "shader") {
                if (!value.is_string()) fail(where, "shader must be a string");
                m.set_shader(value.get<std::string>());
            } else if (key == "colors" && value.is_object()) {
                for (const auto& [prop, c] : value.items()) m.set_color(prop, read_color(c, where + "." + prop));
            } else if (key == "floats" && value.is_object()) {
                for (const auto& [prop, f] : value.items()) {
                    if (!f.is_number()) fail(where + "." + prop, "expected a number");
                    m.set_float(prop, f.get<float>());
                }
            } else if (key == "textures" && value.is_object()) {
                for (const auto& [prop, t] : value.items()) {
                    if (!t.is_string()) fail(where + "." + prop, "expected a file name");
                    m.set_texture(prop, t.get<std::string>());
                }
            } else {
                // Also reached by a known field of the wrong type, such as "colors" given as an
                // array.
                fail(where, "unknown or malformed field \"" + key + "\"");
            }
        }
        loaded.push_back(std::move(m));
    }
    // When two entries share a name, the later one replaces the earlier.
    for (Material& m : loaded) define(std::move(m));
}

}  // namespace fh
