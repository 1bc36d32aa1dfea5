/*
 * Ties a scene object to its transform, components and World. Tag, parent and active changes are
 * passed to the World, while new components are created here, wired up and then announced to it.
 * Messages travel downwards, from the object's own components to its descendants.
 */
#include "engine/core/game_object.h"

#include "engine/core/assert.h"
#include "engine/core/build.h"
#include "engine/core/receivers.h"
#include "engine/core/world.h"

namespace fh {

GameObject::GameObject(World& world, std::string name, std::uint64_t serial)
    : world_(&world), name_(std::move(name)), serial_(serial), transform_(new Transform(*this)) {
    handle_ = handle_slots.acquire(this);
}

GameObject::~GameObject() {
    // Freeing the slot first makes outstanding refs read null before the transform goes.
    handle_slots.release(handle_);
    delete transform_;
}

void GameObject::set_tag(Name tag) {
    if (tag == tag_) return;
    const Name old = tag_;
    tag_ = tag;
    world_->on_tag_changed(*this, old);
}

void GameObject::set_active(bool on) {
    active_self_ = on;
    const Transform* p = transform_->parent();
    // A root counts as having an active parent; under an inactive parent, false is passed even
    // when `on` is true.
    world_->apply_active(*this, p ? p->game_object().active_in_hierarchy() : true);
}

void GameObject::on_parent_changed() { world_->on_parent_changed(*this); }

std::string GameObject::path() const {
    std::string out;
    for (const Transform* t = transform_; t; t = t->parent()) out.insert(0, "/" + t->game_object().name());
    return out;
}

Component& GameObject::add_component(const ComponentType& type) {
    Component* c = type.create();
    // These pointers are still null while the component's constructor runs, so it cannot reach its
    // object or World there.
    c->object_ = this;
    c->transform_ = transform_;
    c->world_ = world_;
    c->type_ = &type;
    c->handle_ = handle_slots.acquire(c);
    components_.push_back(c);
    world_->on_component_added(*c);
    return *c;
}

Component* GameObject::get_component(const ComponentType& type) const {
    for (Component* c : components_)
        if (&c->type() == &type && !c->destroyed_) return c;
    return nullptr;
}

void GameObject::send_message(Name message, const Value& arg) {
    if constexpr (development_build)
        FH_ASSERT(can_be_received(message), "no component class receives the message \"" + message.str() + "\"");
    if (!active_in_hierarchy_) return;
    // Receivers may add components; those added during the send do not receive it.
    const std::size_t n = components_.size();
    // Indexing stays valid when a receiver's add_component makes the vector reallocate; an
    // iterator would not.
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c->destroyed_) continue;
        if (const Operation* op = c->type().find_op(message)) c->call(*op, arg);
    }
}

void GameObject::broadcast_message(Name message, const Value& arg) {
    if (!active_in_hierarchy_) return;
    send_message(message, arg);
    // Copied because receivers may change the child list during the loop; taken after this
    // object's own receivers have run, so it includes children they attached.
    const std::vector<Transform*> children = transform_->children();
    for (Transform* child : children) child->game_object().broadcast_message(message, arg);
}

}  // namespace fh
