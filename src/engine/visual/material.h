#pragma once
// How a surface is drawn: a shader name and named colour, float and texture properties
// ("_Color", "_TintColor", "_MatCapStrength", any other the shader reads). Materials are
// shared by default; a renderer hands out its own copy when asked (Renderer::material()).
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/math.h"

namespace fh {

class Material {
public:
    explicit Material(std::string name = "Default", std::string shader = "standard");

    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }
    const std::string& shader() const { return shader_; }
    void set_shader(std::string shader);

    // A property never set reads as `fallback`; "_Color" starts out white.
    Color get_color(std::string_view property, Color fallback = Color(1)) const;
    void set_color(std::string_view property, Color value);
    bool has_color(std::string_view property) const;
    Color color() const { return get_color("_Color"); }
    void set_color(Color value) { set_color("_Color", value); }

    float get_float(std::string_view property, float fallback = 0) const;
    void set_float(std::string_view property, float value);
    bool has_float(std::string_view property) const;

    // Data-relative image file for a texture slot ("_MainTex"); empty when unset.
    const std::string& get_texture(std::string_view property) const;
    void set_texture(std::string_view property, std::string file);

    const std::vector<std::pair<std::string, Color>>& colors() const { return colors_; }
    const std::vector<std::pair<std::string, float>>& floats() const { return floats_; }
    const std::vector<std::pair<std::string, std::string>>& textures() const { return textures_; }
    // Bumped on every change, so a renderer knows when to upload again.
    std::uint64_t version() const { return version_; }

private:
    std::string name_;
    std::string shader_;
    // A handful of properties each: a linear scan beats hashing here.
    std::vector<std::pair<std::string, Color>> colors_;
    std::vector<std::pair<std::string, float>> floats_;
    std::vector<std::pair<std::string, std::string>> textures_;
    std::uint64_t version_ = 0;
};

}  // namespace fh
