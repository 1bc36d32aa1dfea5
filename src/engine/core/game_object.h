#pragma once
// A scene object: name, tag, layer, active flag, transform and components. Created and
// destroyed only through its World.
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/name.h"
#include "engine/core/transform.h"
#include "engine/core/value.h"

namespace fh {

class World;

class GameObject {
public:
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    // Unlike set_tag, a rename is not reported to the world.
    void set_name(std::string name) { name_ = std::move(name); }
    Name tag() const { return tag_; }
    void set_tag(Name tag);
    bool compare_tag(Name tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    // Keeps the low five bits, so the layer stays in 0 to 31: 33 becomes 1 and -1 becomes 31.
    void set_layer(int layer) { layer_ = layer & 31; }

    bool active_self() const { return active_self_; }
    bool active_in_hierarchy() const { return active_in_hierarchy_; }
    void set_active(bool on);

    Transform& transform() { return *transform_; }
    const Transform& transform() const { return *transform_; }
    World& world() const { return *world_; }
    ObjectRef ref() const { return ObjectRef(this); }
    std::uint32_t handle_index() const { return handle_; }
    // Creation order across the runtime.
    std::uint64_t serial() const { return serial_; }
    bool pending_destroy() const { return pending_destroy_; }
    // "/root/child/leaf": the object's place in the hierarchy.
    std::string path() const;

    template <class T>
    T& add_component() {
        // The cast relies on the type descriptor of T creating a T.
        return static_cast<T&>(add_component(ComponentType::of<T>()));
    }
    Component& add_component(const ComponentType& type);

    template <class T>
    T* get_component() const {
        const ComponentType& wanted = ComponentType::of<T>();
        for (Component* c : components_)
            if (&c->type() == &wanted && !c->destroyed_) return static_cast<T*>(c);
        for (Component* c : components_)
            if (!c->destroyed_ && is_a<T>(*c, wanted)) return as<T>(c);
        return nullptr;
    }
    Component* get_component(const ComponentType& type) const;

    template <class T>
    void get_components(std::vector<T*>& out) const {
        const ComponentType& wanted = ComponentType::of<T>();
        for (Component* c : components_)
            if (!c->destroyed_ && (&c->type() == &wanted || is_a<T>(*c, wanted))) out.push_back(as<T>(c));
    }
    // Depth first, this object first; inactive objects only when asked.
    template <class T>
    T* get_component_in_children(bool include_inactive = false) const {
        if (!include_inactive && !active_in_hierarchy_) return nullptr;
        if (T* t = get_component<T>()) return t;
        for (Transform* child : transform_->children())
            if (T* t = child->game_object().get_component_in_children<T>(include_inactive)) return t;
        return nullptr;
    }
    template <class T>
    void get_components_in_children(std::vector<T*>& out, bool include_inactive = false) const {
        if (!include_inactive && !active_in_hierarchy_) return;
        get_components(out);
        for (Transform* child : transform_->children())
            child->game_object().get_components_in_children(out, include_inactive);
    }
    template <class T>
    T* get_component_in_parent() const {
        for (const Transform* t = transform_; t; t = t->parent())
            if (T* c = t->game_object().get_component<T>()) return c;
        return nullptr;
    }
    const std::vector<Component*>& components() const { return components_; }

    // Delivers to every component of this object with a receiver of that name; an inactive
    // object ignores it.
    void send_message(Name message, const Value& arg = {});
    // The same for this object and all its descendants.
    void broadcast_message(Name message, const Value& arg = {});

private:
    friend class World;
    friend class Transform;
    GameObject(World& world, std::string name, std::uint64_t serial);

    // A component of a class derived from T (or T itself), by its type's remembered answer.
    template <class T>
    static bool is_a(Component& c, const ComponentType& wanted) {
        return c.type().derives_from(wanted, [&c] { return dynamic_cast<T*>(&c) != nullptr; });
    }
    template <class T>
    static T* as(Component* c) {
        if constexpr (std::is_base_of_v<Component, T>)
            return static_cast<T*>(c);
        else
            return dynamic_cast<T*>(c);
    }
    ~GameObject();
    void on_parent_changed();

    World* world_;
    std::string name_;
    Name tag_;
    int layer_ = 0;
    bool active_self_ = true;
    bool active_in_hierarchy_ = true;
    bool pending_destroy_ = false;
    bool destroyed_ = false;
    bool keep_on_load_ = false;
    std::uint32_t handle_ = 0;
    std::uint64_t serial_;
    // Apart from the object, in the transforms' own dense storage: the frame's loops read
    // poses one after another.
    Transform* transform_;
    std::vector<Transform*> children_;  // the transform's, in order
    // Plain pointers in the order they were added. The destructor does not delete them.
    std::vector<Component*> components_;
};

inline std::size_t Transform::child_count() const { return owner_->children_.size(); }
inline Transform* Transform::child(std::size_t i) const {
    return i < owner_->children_.size() ? owner_->children_[i] : nullptr;
}
inline const std::vector<Transform*>& Transform::children() const { return owner_->children_; }
inline std::vector<Transform*>& Transform::child_list() { return owner_->children_; }

inline Transform& Component::transform() const { return *transform_; }
inline World& Component::world() const { return *world_; }
template <class T>
T* Component::get_component() const {
    return object_->get_component<T>();
}

}  // namespace fh
