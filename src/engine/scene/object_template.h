#pragma once
// A stored scene object (with its children and components) that can be instantiated many
// times. Loaded once per path and shared.
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace fh {

class ObjectTemplate {
public:
    ObjectTemplate(std::string path, nlohmann::json root);
    ~ObjectTemplate();
    ObjectTemplate(const ObjectTemplate&) = delete;
    ObjectTemplate& operator=(const ObjectTemplate&) = delete;

    // Data-relative file path without extension, as references name it.
    const std::string& path() const { return path_; }
    const nlohmann::json& root() const { return *root_; }

private:
    std::string path_;
    std::unique_ptr<nlohmann::json> root_;
};

}  // namespace fh
