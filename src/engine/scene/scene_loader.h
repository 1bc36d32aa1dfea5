#pragma once
// Builds scene objects from scene and template files, and writes live objects back out.
//
// An object is {"name", "tag", "layer", "active", "position", "rotation" (Euler degrees),
// "scale", "components": [{"type", "enabled", "fields": {...}}], "children": [...]}, or
// {"template": "templates/...", ...} to place a template with its own name, pose and active
// flag. References name objects by their path in the same file ("/HUD/pause_panel") and
// templates by their data-relative path. A broken file throws LoadError naming the file,
// the object path and the field; nothing of it is left in the world.
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/math.h"
#include "engine/scene/load_error.h"

namespace fh {

class World;
class GameObject;
class Transform;
class ObjectTemplate;

// Builds `objects` (a list of object descriptions) as roots, or under `parent`. Awake and
// on_enable run once everything is built and wired, unless the caller holds a batch open.
std::vector<GameObject*> build_objects(World& world, const nlohmann::json& objects, const std::string& file,
                                       Transform* parent = nullptr);

// Builds a template's root; the root is named "<name>(Clone)".
GameObject& build_template(World& world, const ObjectTemplate& source, Transform* parent);

// Builds everything once in a scratch world without running anything, and runs the data
// checks (bindings, lists that must hold something), so a file is known good before it
// replaces a scene. `template_path` names the template the file is, if it is one, so a
// template that places itself is caught. Throws LoadError.
void validate_objects(const World& world, const nlohmann::json& objects, const std::string& file,
                      const std::string& template_path = "");

nlohmann::json save_object(const GameObject& object);
nlohmann::json save_objects(std::span<GameObject* const> roots);

}  // namespace fh
