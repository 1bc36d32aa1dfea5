// Which pairs of simulation objects are looked at, which contacts began in a step, and their
// delivery to the components that hear of them.
#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/physics/rigidbody.h"

namespace fh {

using namespace detail;

namespace {

// A pair begins to touch when one of its contact points is this close. It then keeps touching
// for as long as the simulation keeps any point for it, so resting bodies that jitter a little
// do not report again.
constexpr btScalar touch_distance = 0.005f;

// How one simulation object takes part in a pair.
struct Party {
    bool ours = false;
    const void* owner = nullptr;  // the body it belongs to, else its collider
    const GameObject* object = nullptr;
    bool trigger = false;
    bool moving = false;  // the solid part of a dynamic body
    bool empty = false;   // a body without a solid collider
    int layer = 0;
};

Party party_of(const btCollisionObject* o) {
    Party p;
    if (!o) return p;
    if (o->getUserIndex() == collider_object) {
        auto* c = static_cast<const ColliderState*>(o->getUserPointer());
        p.ours = true;
        p.owner = c->body ? static_cast<const void*>(c->body) : static_cast<const void*>(c);
        p.object = &c->collider->game_object();
        p.trigger = c->trigger;
        p.layer = p.object->layer();
    } else if (o->getUserIndex() == body_object) {
        auto* b = static_cast<const BodyState*>(o->getUserPointer());
        p.ours = true;
        p.owner = b;
        p.object = &b->rigidbody->game_object();
        p.moving = !b->rigidbody->is_kinematic();
        p.empty = b->solids.empty();
        p.layer = p.object->layer();
    }
    return p;
}

// Which pairs are worth looking at: parts of one body never touch each other, and two things
// that cannot move and are not triggers have nothing to report.
bool may_touch(const Party& a, const Party& b) {
    if (!a.ours || !b.ours) return true;
    if (a.owner == b.owner || a.object == b.object || a.empty || b.empty) return false;
    if (a.trigger || b.trigger) return true;
    return a.moving || b.moving;
}

std::uint64_t pair_key(std::uint32_t a, std::uint32_t b) {
    if (a > b) std::swap(a, b);
    return (std::uint64_t(a) << 32) | b;
}

// A contact goes to the collider's own object and then up through its parents to the root,
// each object once: the body's object is one of them, and so is the root of the thing it
// belongs to (a creature's damage component hears its falling body land). Destruction waits
// for the end of the frame, so the chain stays valid while it is walked.
template <class Send>
void to_owners(Collider& self, Send send) {
    for (GameObject* o = &self.game_object(); o;) {
        const Transform* up = o->transform().parent();
        send(*o);
        o = up ? &up->game_object() : nullptr;
    }
}

}  // namespace

bool PhysicsWorld::Impl::Dispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
    const Party pa = party_of(a), pb = party_of(b);
    if (!may_touch(pa, pb)) return false;
    if (pa.ours && pb.ours && !impl->layers_collide(pa.layer, pb.layer)) return false;
    return btCollisionDispatcher::needsCollision(a, b);
}

bool PhysicsWorld::Impl::PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    return may_touch(party_of(static_cast<const btCollisionObject*>(p0->m_clientObject)),
                     party_of(static_cast<const btCollisionObject*>(p1->m_clientObject)));
}

void PhysicsWorld::Impl::collect_contacts() {
    touching_next.clear();
    entered.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            ColliderState* a = resolve(m->getBody0(), p.m_index0);
            ColliderState* b = resolve(m->getBody1(), p.m_index1);
            if (!a || !b || a == b) continue;
            const std::uint64_t key = pair_key(a->id, b->id);
            const bool was = std::binary_search(touching.begin(), touching.end(), key);
            if (!was && p.getDistance() > touch_distance) continue;
            touching_next.push_back(key);
            if (was || std::find(entered.begin(), entered.end(), key) != entered.end()) continue;
            entered.push_back(key);
            pending.push_back({Ref<Collider>(a->collider), Ref<Collider>(b->collider), a->trigger || b->trigger,
                               to_vec3(p.getPositionWorldOnB()), to_vec3(p.m_normalWorldOnB), velocity_of(*a),
                               velocity_of(*b)});
        }
    }
    std::sort(touching_next.begin(), touching_next.end());
    touching_next.erase(std::unique(touching_next.begin(), touching_next.end()), touching_next.end());
    touching.swap(touching_next);
}

// Contact callbacks go to every component of the object, enabled or not, as long as the
// object is active; a component that must not react checks its own state.
void PhysicsWorld::Impl::send_trigger(GameObject& to, Collider& other) {
    if (!to.active_in_hierarchy()) return;
    const auto& list = to.components();
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i)
        if (auto f = list[i]->type().hooks().on_trigger_enter) f(list[i], other);
}

void PhysicsWorld::Impl::send_collision(GameObject& to, const Collision& k) {
    if (!to.active_in_hierarchy()) return;
    const auto& list = to.components();
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i)
        if (auto f = list[i]->type().hooks().on_collision_enter) f(list[i], k);
}

void PhysicsWorld::Impl::deliver(const Contact& k) {
    Collider* a = k.a.get();
    Collider* b = k.b.get();
    if (!live(a) || !live(b)) return;
    if (k.trigger) {
        to_owners(*a, [&](GameObject& o) { send_trigger(o, *b); });
        if (live(a) && live(b)) to_owners(*b, [&](GameObject& o) { send_trigger(o, *a); });
        return;
    }
    const Collision for_a{b, &b->game_object(), &body_object_of(*b->state_), k.point, k.normal, k.velocity_b - k.velocity_a};
    const Collision for_b{a, &a->game_object(), &body_object_of(*a->state_), k.point, -k.normal, k.velocity_a - k.velocity_b};
    to_owners(*a, [&](GameObject& o) { send_collision(o, for_a); });
    if (live(a) && live(b)) to_owners(*b, [&](GameObject& o) { send_collision(o, for_b); });
}

void PhysicsWorld::on_contacts() {
    Impl& m = *impl_;
    if (m.pending.empty()) return;
    m.delivering.swap(m.pending);
    for (const Impl::Contact& k : m.delivering) m.deliver(k);
    m.delivering.clear();
}

}  // namespace fh
