#pragma once
// The shared materials of a runtime, by name. Scene data names a material ("lion_fur"); the
// library hands out the one shared instance. Definitions come from a data file
// (materials/materials.json, when present) or from code; a name with no definition gets a
// default material, made once.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/world_system.h"
#include "engine/visual/material.h"

namespace fh {

class MaterialLibrary : public WorldSystem {
public:
    static constexpr std::string_view catalogue = "materials/materials.json";

    // A broken packaged file is logged with its place; the library stays usable.
    explicit MaterialLibrary(World& world, bool load_catalogue = true);

    // The shared material of that name, made with defaults on first use.
    std::shared_ptr<Material> shared(std::string_view name);
    std::shared_ptr<Material> find(std::string_view name) const;
    // Adds or replaces the definition; renderers that already hold the old one keep it.
    std::shared_ptr<Material> define(Material material);
    // {"materials": [{"name", "shader"?, "colors"?: {"_Color": [r, g, b, a]}, "floats"?: {...},
    // "textures"?: {"_MainTex": "file"}}]}. Throws std::runtime_error naming the file and the
    // entry; nothing is defined from a broken file.
    void load(std::string_view relative);

private:
    std::map<std::string, std::shared_ptr<Material>, std::less<>> materials_;
};

}  // namespace fh
