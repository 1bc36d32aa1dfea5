/*
 * Builds and destroys a template here, where the JSON type behind its pointer is complete.
 */
#include "engine/scene/object_template.h"

#include <nlohmann/json.hpp>

namespace fh {

ObjectTemplate::ObjectTemplate(std::string path, nlohmann::json root)
    : path_(std::move(path)), root_(std::make_unique<nlohmann::json>(std::move(root))) {}

ObjectTemplate::~ObjectTemplate() = default;

}  // namespace fh
