/*
 * Stores a material's properties in three small lists of name and value pairs, one per value type.
 * Reads scan for the name and fall back when it is missing; writes replace or append through put,
 * then raise the version that renderers compare.
 */
#include "engine/visual/material.h"

#include <algorithm>

namespace fh {
namespace {

// A template over the list type, so const getters get const iterators and put gets writable ones.
template <class V>
auto find_in(V& list, std::string_view name) {
    return std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.first == name; });
}

template <class V, class T>
void put(V& list, std::string_view name, T&& value) {
    auto it = find_in(list, name);
    if (it != list.end())
        it->second = std::forward<T>(value);
    else
        list.emplace_back(std::string(name), std::forward<T>(value));
}

}  // namespace

Material::Material(std::string name, std::string shader) : name_(std::move(name)), shader_(std::move(shader)) {
    // Placed directly in the list, so a new material has its colour and still stands at version 0.
    colors_.emplace_back("_Color", Color(1));
}

void Material::set_shader(std::string shader) {
    shader_ = std::move(shader);
    // Counts up even when the same name is set again.
    ++version_;
}

Color Material::get_color(std::string_view property, Color fallback) const {
    auto it = find_in(colors_, property);
    return it == colors_.end() ? fallback : it->second;
}

void Material::set_color(std::string_view property, Color value) {
    put(colors_, property, value);
    ++version_;
}

bool Material::has_color(std::string_view property) const { return find_in(colors_, property) != colors_.end(); }

float Material::get_float(std::string_view property, float fallback) const {
    auto it = find_in(floats_, property);
    return it == floats_.end() ? fallback : it->second;
}

void Material::set_float(std::string_view property, float value) {
    put(floats_, property, value);
    ++version_;
}

bool Material::has_float(std::string_view property) const { return find_in(floats_, property) != floats_.end(); }

const std::string& Material::get_texture(std::string_view property) const {
    // The function returns a reference, so an unset slot needs a string that outlives the call. A
    // reference to a stored name can dangle once set_texture adds another slot.
    static const std::string none;
    auto it = find_in(textures_, property);
    return it == textures_.end() ? none : it->second;
}

void Material::set_texture(std::string_view property, std::string file) {
    put(textures_, property, std::move(file));
    ++version_;
}

}  // namespace fh
