#pragma once
// What every drawable has: its material. The material is shared (by name, through the
// material library) until code asks for material(), which gives this renderer its own copy
// from then on; shared_material() is always the shared one.
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/visual/material.h"

namespace fh {

class Renderer : public Component {
public:
    std::string material_name;  // data field "material"

    static void bind(Binding<Renderer>& b);

    // This renderer's own copy, made from the shared one on the first call.
    Material& material();
    Material& shared_material();
    // Replaces the shared material and drops this renderer's own copy.
    void set_shared_material(std::shared_ptr<Material> material);
    bool has_instance() const { return instance_ != nullptr; }
    // What gets drawn: the own copy when there is one, else the shared material.
    const Material& drawn_material();

private:
    std::shared_ptr<Material> shared_;
    std::string shared_for_;  // material_name that shared_ was looked up by
    std::shared_ptr<Material> instance_;
};

}  // namespace fh
