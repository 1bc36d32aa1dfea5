/*
 * Resolves a renderer's material by name and caches it, with an optional private copy on top.
 * material() and drawn_material() both go through shared_material(), which notices a changed name
 * and drops the copy made from the old material.
 */
#include "engine/visual/renderer.h"

#include "engine/core/world.h"
#include "engine/visual/material_library.h"

namespace fh {

void Renderer::bind(Binding<Renderer>& b) { b.field("material", &Renderer::material_name); }

Material& Renderer::shared_material() {
    // Data may rename the material after the first look-up.
    if (!shared_ || shared_for_ != material_name) {
        shared_ = world().system<MaterialLibrary>().shared(material_name);
        shared_for_ = material_name;
        instance_.reset();
    }
    return *shared_;
}

Material& Renderer::material() {
    Material& shared = shared_material();
    if (!instance_) {
        instance_ = std::make_shared<Material>(shared);
        instance_->set_name(shared.name() + " (Instance)");
    }
    return *instance_;
}

void Renderer::set_shared_material(std::shared_ptr<Material> material) {
    if (!material) material = world().system<MaterialLibrary>().shared("");
    material_name = material->name();
    // Recorded so that the next shared_material() keeps this material instead of looking the name
    // up.
    shared_for_ = material_name;
    shared_ = std::move(material);
    instance_.reset();
}

const Material& Renderer::drawn_material() {
    // Must come before instance_ is read, since it may reset it.
    Material& shared = shared_material();
    return instance_ ? *instance_ : shared;
}

}  // namespace fh
