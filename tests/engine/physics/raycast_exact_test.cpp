// Seeded random rays, near and far, at every kind of collider in one level-sized scene, each
// checked against the answer worked out here in double precision: a hit exactly where the ray
// meets a collider on the mask, at the true distance, with the surface's normal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/physics/terrain_collider.h"

namespace fh {
namespace {

using dvec3 = glm::dvec3;

// The longest reach of any ray the game casts (the crosshair's), and a little more.
constexpr double longest_reach = 5000;

struct Crossing {
    double t;
    dvec3 normal;  // facing the ray
};

// Where the ray first crosses the triangle, both sides counting.
std::optional<Crossing> cross_triangle(dvec3 o, dvec3 d, dvec3 a, dvec3 b, dvec3 c) {
    const dvec3 e1 = b - a, e2 = c - a, p = glm::cross(d, e2);
    const double det = glm::dot(e1, p);
    if (std::abs(det) < 1e-14) return std::nullopt;
    const dvec3 s = o - a;
    const double u = glm::dot(s, p) / det;
    if (u < 0 || u > 1) return std::nullopt;
    const dvec3 q = glm::cross(s, e1);
    const double v = glm::dot(d, q) / det;
    if (v < 0 || u + v > 1) return std::nullopt;
    const double t = glm::dot(e2, q) / det;
    if (t < 0) return std::nullopt;
    dvec3 n = glm::normalize(glm::cross(e1, e2));
    if (glm::dot(n, d) > 0) n = -n;
    return Crossing{t, n};
}

// The nearest point of the ray's crossings with a sphere, from outside only.
std::optional<Crossing> cross_sphere(dvec3 o, dvec3 d, dvec3 centre, double r) {
    const dvec3 m = o - centre;
    const double c = glm::dot(m, m) - r * r;
    if (c <= 0) return std::nullopt;  // starts inside: a solid is not hit from within
    const double b = glm::dot(m, d);
    const dvec3 closest = m - b * d;
    const double disc = r * r - glm::dot(closest, closest);
    if (b > 0 || disc < 0) return std::nullopt;
    const double t = -b - std::sqrt(disc);
    return Crossing{t, glm::normalize(o + d * t - centre)};
}

// A capsule as its segment from p to q swept by r: the nearest entry from outside.
std::optional<Crossing> cross_capsule(dvec3 o, dvec3 d, dvec3 p, dvec3 q, double r) {
    const dvec3 axis = q - p;
    const double len = glm::length(axis);
    const dvec3 u = len > 0 ? axis / len : dvec3(0, 1, 0);
    auto seg_point = [&](dvec3 x) { return p + u * std::clamp(glm::dot(x - p, u), 0.0, len); };
    if (glm::length(o - seg_point(o)) <= r) return std::nullopt;
    std::optional<Crossing> best;
    auto take = [&](std::optional<Crossing> c) {
        if (c && (!best || c->t < best->t)) best = c;
    };
    take(cross_sphere(o, d, p, r));
    take(cross_sphere(o, d, q, r));
    // The side: the ray's part across the infinite cylinder, kept where it lies along the segment.
    const dvec3 m = o - p;
    const dvec3 dp = d - u * glm::dot(d, u), mp = m - u * glm::dot(m, u);
    const double a = glm::dot(dp, dp), b = glm::dot(mp, dp), c = glm::dot(mp, mp) - r * r;
    if (a > 1e-18 && b * b - a * c >= 0) {
        const double t = (-b - std::sqrt(b * b - a * c)) / a;
        const double along = glm::dot(m + d * t, u);
        if (t >= 0 && along >= 0 && along <= len) {
            const dvec3 at = o + d * t;
            take(Crossing{t, glm::normalize(at - (p + u * along))});
        }
    }
    return best;
}

// What one collider answers to a ray: its nearest crossing and every normal seen there (an
// edge or a corner has several).
struct Answer {
    double t;
    std::vector<dvec3> normals;
};
using Reference = std::function<std::optional<Answer>(dvec3 o, dvec3 d)>;

std::optional<Answer> single(std::optional<Crossing> c) {
    if (!c) return std::nullopt;
    return Answer{c->t, {c->normal}};
}

// Brute force over world triangles. A closed convex solid (`solid`) is not hit from within:
// the first crossing then leaves it, facing along the ray by its outward winding.
Reference triangles_reference(std::vector<vec3> tris, bool solid) {
    return [tris = std::move(tris), solid](dvec3 o, dvec3 d) -> std::optional<Answer> {
        std::optional<Answer> best;
        bool leaving = false;
        for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
            const dvec3 a(tris[i]), b(tris[i + 1]), c(tris[i + 2]);
            const auto x = cross_triangle(o, d, a, b, c);
            if (!x) continue;
            const bool out = glm::dot(glm::cross(b - a, c - a), d) > 0;
            const double tol = 1e-7 * std::max(1.0, x->t);
            if (!best || x->t < best->t - tol) {
                best = Answer{x->t, {x->normal}};
                leaving = out;
            } else if (x->t <= best->t + tol) {
                best->normals.push_back(x->normal);
                leaving = leaving && out;
            }
        }
        if (solid && leaving) return std::nullopt;
        return best;
    };
}

struct Target {
    GameObject* object;
    std::string kind;
    Reference answer;
    vec3 lo, hi;  // where rays are aimed
};

vec3 random_unit(std::mt19937& rng) {
    std::normal_distribution<float> n;
    for (;;) {
        const vec3 v(n(rng), n(rng), n(rng));
        if (glm::length(v) > 1e-3f) return glm::normalize(v);
    }
}

// A level-sized scene: a rolling terrain, rocks as triangle meshes, posts, boulders, crates,
// convex props, and soldiers (a kinematic body with a body capsule, a head and a glow sphere).
// A tenth of it is on layer 8, which the game's rays leave out.
class ExactRayTest : public ::testing::Test {
protected:
    World world;
    PhysicsWorld& physics = world.system<PhysicsWorld>();
    std::mt19937 rng{20261230};
    std::vector<Target> targets;

    float uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); }
    vec3 somewhere() { return {uniform(-180, 180), uniform(0, 40), uniform(-180, 180)}; }
    quat any_turn() { return euler(uniform(0, 360), uniform(0, 360), uniform(0, 360)); }

    GameObject& object(const std::string& name, vec3 at, quat turn = identity_rotation, Transform* parent = nullptr) {
        GameObject& o = world.create_object(name, parent);
        o.set_layer(targets.size() % 10 == 3 ? 8 : 0);
        o.transform().set_position_and_rotation(at, turn);
        return o;
    }
    void add(GameObject& o, std::string kind, Reference r, vec3 lo, vec3 hi) {
        targets.push_back({&o, std::move(kind), std::move(r), lo, hi});
    }
    void add_triangles(GameObject& o, std::string kind, const Collider& c, bool solid) {
        std::vector<vec3> tris;
        c.append_world_triangles(tris);
        vec3 lo(1e30f), hi(-1e30f);
        for (const vec3& p : tris) lo = glm::min(lo, p), hi = glm::max(hi, p);
        add(o, std::move(kind), triangles_reference(std::move(tris), solid), lo, hi);
    }

    void sphere(vec3 at, float r, Transform* parent = nullptr, const std::string& name = "boulder") {
        GameObject& o = object(name, at, identity_rotation, parent);
        o.add_component<SphereCollider>().set_radius(r);
        add(o, "sphere", [c = dvec3(at), r](dvec3 p, dvec3 d) { return single(cross_sphere(p, d, c, r)); },
            at - vec3(r), at + vec3(r));
    }
    void capsule(vec3 at, quat turn, float r, float h, int axis, Transform* parent = nullptr) {
        GameObject& o = object("post", at, turn, parent);
        auto& c = o.add_component<CapsuleCollider>();
        c.set_radius(r);
        c.set_height(h);
        c.set_direction(axis);
        vec3 along(0);
        along[axis] = std::max(h * 0.5f - r, 0.f);
        const vec3 p = at + turn * along, q = at - turn * along;
        add(o, "capsule", [p = dvec3(p), q = dvec3(q), r](dvec3 x, dvec3 d) { return single(cross_capsule(x, d, p, q, r)); },
            glm::min(p, q) - vec3(r), glm::max(p, q) + vec3(r));
    }

    void build() {
        // Terrain: 400 by 400 with hills up to 30, its corner at (-200, -10, -200).
        GameObject& ground = object("terrain", {-200, -10, -200});
        const int res = 33;
        std::vector<float> heights;
        for (int z = 0; z < res; ++z)
            for (int x = 0; x < res; ++x)
                heights.push_back(0.5f + 0.3f * std::sin(x * 0.5f) * std::cos(z * 0.4f) + uniform(0, 0.2f));
        auto& terrain = ground.add_component<TerrainCollider>();
        terrain.set_heights(res, {400, 30, 400}, heights);
        add_triangles(ground, "terrain", terrain, false);

        for (int i = 0; i < 12; ++i) sphere(somewhere(), uniform(0.1f, 4));
        for (int i = 0; i < 12; ++i) capsule(somewhere(), any_turn(), uniform(0.1f, 1.5f), uniform(0.5f, 8), i % 3);
        for (int i = 0; i < 12; ++i) {
            GameObject& o = object("crate", somewhere(), any_turn());
            o.transform().set_local_scale({uniform(0.5f, 2), uniform(0.5f, 2), uniform(0.5f, 2)});
            auto& box = o.add_component<BoxCollider>();
            box.set_size({uniform(0.05f, 6), uniform(0.05f, 6), uniform(0.05f, 6)});
            // Some are bodies of their own: a crate centred on its body is that body's shape.
            if (i % 3 == 0) o.add_component<Rigidbody>().set_is_kinematic(true);
            if (i % 6 != 0) box.set_center({uniform(-1, 1), uniform(-1, 1), uniform(-1, 1)});
            add_triangles(o, "box", box, true);
        }
        // Rocks: a lumpy closed mesh, hit on either side of its triangles.
        for (int i = 0; i < 6; ++i) {
            GameObject& o = object("rock", somewhere(), any_turn());
            auto& mesh = o.add_component<MeshCollider>();
            mesh.set_mesh(lumpy_ball(uniform(1, 6)), lumpy_ball_triangles());
            add_triangles(o, "mesh", mesh, false);
        }
        // Convex props: an octahedron pulled out of shape, a solid hull.
        for (int i = 0; i < 6; ++i) {
            GameObject& o = object("prop", somewhere(), any_turn());
            auto& mesh = o.add_component<MeshCollider>();
            const vec3 s(uniform(0.3f, 4), uniform(0.3f, 4), uniform(0.3f, 4));
            mesh.set_mesh({{s.x, 0, 0}, {-s.x, 0, 0}, {0, s.y, 0}, {0, -s.y, 0}, {0, 0, s.z}, {0, 0, -s.z}},
                          {0, 2, 4, 2, 1, 4, 1, 3, 4, 3, 0, 4, 2, 0, 5, 1, 2, 5, 3, 1, 5, 0, 3, 5});
            if (i % 2)
                mesh.set_convex(true);
            else
                o.add_component<Rigidbody>().set_is_kinematic(true);  // a mesh on a body is its hull
            add_triangles(o, "convex mesh", mesh, true);
        }
        // Signs: a flat square as a hull, which has no inside.
        for (int i = 0; i < 3; ++i) {
            GameObject& o = object("sign", somewhere(), any_turn());
            auto& mesh = o.add_component<MeshCollider>();
            mesh.set_plane({uniform(0.5f, 5), uniform(0.5f, 5)});
            mesh.set_convex(true);
            add_triangles(o, "flat hull", mesh, false);
        }
        // Soldiers: the body is the root's rigid body; its colliders are children.
        for (int i = 0; i < 8; ++i) {
            const vec3 at = somewhere();
            GameObject& root = object("soldier", at, euler(0, uniform(0, 360), 0));
            root.add_component<Rigidbody>().set_is_kinematic(true);
            capsule(at + vec3(0, 0.9f, 0), root.transform().rotation(), 0.35f, 1.8f, 1, &root.transform());
            sphere(at + vec3(0, 1.95f, 0), 0.15f, &root.transform(), "head");
            sphere(at + vec3(0.1f, 1.95f, 0.12f), 0.05f, &root.transform(), "glow");
        }
        physics.sync_transforms();
    }

    static std::vector<vec3> lumpy_ball(float r) {
        std::vector<vec3> v;
        for (int j = 0; j <= 6; ++j)
            for (int i = 0; i < 8; ++i) {
                const float th = 3.14159265f * float(j) / 6, ph = 6.2831853f * float(i) / 8;
                const float k = r * (1 + 0.25f * std::sin(3.f * ph + 2.f * th));
                v.emplace_back(k * std::sin(th) * std::cos(ph), k * std::cos(th), k * std::sin(th) * std::sin(ph));
            }
        return v;
    }
    static std::vector<int> lumpy_ball_triangles() {
        std::vector<int> t;
        for (int j = 0; j < 6; ++j)
            for (int i = 0; i < 8; ++i) {
                const int a = j * 8 + i, b = j * 8 + (i + 1) % 8, c = a + 8, d = b + 8;
                t.insert(t.end(), {a, c, d, a, d, b});
            }
        return t;
    }
};

struct Failures {
    std::map<std::string, int> by_kind;
    std::vector<std::string> first;
    void add(const std::string& kind, const std::string& what) {
        ++by_kind[kind];
        if (first.size() < 12) first.push_back(kind + ": " + what);
    }
    std::string report() const {
        std::ostringstream s;
        for (const auto& [k, n] : by_kind) s << n << " wrong on " << k << "\n";
        for (const std::string& f : first) s << "  " << f << "\n";
        return s.str();
    }
    bool empty() const { return by_kind.empty(); }
};

std::string describe(vec3 o, vec3 d, float reach) {
    std::ostringstream s;
    s.precision(9);
    s << "ray from (" << o.x << ", " << o.y << ", " << o.z << ") along (" << d.x << ", " << d.y << ", " << d.z
      << ") reach " << reach;
    return s.str();
}

TEST_F(ExactRayTest, EveryRayHitsExactlyWhatItMeetsAtTheTrueDistance) {
    build();
    const std::uint32_t game_mask = ~layer_bit(8);
    Failures wrong;
    int hits = 0, rays = 0;
    for (int n = 0; n < 3000; ++n) {
        // Aimed at, or close by, one target, from near or far; the reach cut short, or the game's.
        const Target& aim = targets[std::uniform_int_distribution<std::size_t>(0, targets.size() - 1)(rng)];
        const vec3 margin = (aim.hi - aim.lo) * 0.3f + vec3(0.05f);
        const vec3 lo = aim.lo - margin, hi = aim.hi + margin;
        const vec3 point(uniform(lo.x, hi.x), uniform(lo.y, hi.y), uniform(lo.z, hi.z));
        const vec3 d = random_unit(rng);
        const float back = std::exp(uniform(std::log(0.2f), std::log(3000.f)));
        const vec3 o = point - d * back;
        const float reaches[] = {back * uniform(0.3f, 1.5f), 2000.f, float(longest_reach)};
        const float reach = reaches[n % 3];
        const std::uint32_t mask = n % 2 ? game_mask : all_layers;
        ++rays;

        // The truth: the nearest crossing of any target on the mask within reach.
        const Target* truth = nullptr;
        std::optional<Answer> best;
        std::vector<std::pair<const Target*, Answer>> every;
        for (const Target& t : targets) {
            if (!(mask & layer_bit(t.object->layer()))) continue;
            auto a = t.answer(dvec3(o), dvec3(d));
            if (!a || a->t > reach) continue;
            every.emplace_back(&t, *a);
            if (!best || a->t < best->t) best = a, truth = &t;
        }

        const auto hit = physics.raycast(o, d, reach, mask);
        const std::string ray = describe(o, d, reach);
        if (!best) {
            if (hit)
                wrong.add(hit->object->name(), "hit at " + std::to_string(hit->distance) + " where there is nothing, " + ray);
            continue;
        }
        ++hits;
        // A crossing this close to the reach is as good as at it: either answer holds.
        const bool at_the_edge = std::abs(best->t - reach) < 1e-4 * reach;
        if (!hit) {
            if (!at_the_edge)
                wrong.add(truth->kind, "missed at " + std::to_string(best->t) + ", " + ray);
            continue;
        }
        const double tol = 1e-3 * std::max(1.0, best->t);
        if (std::abs(hit->distance - best->t) > tol) {
            wrong.add(truth->kind, "hit " + hit->object->name() + " at " + std::to_string(hit->distance) +
                                       ", truly at " + std::to_string(best->t) + ", " + ray);
            continue;
        }
        if (glm::distance(dvec3(hit->point), dvec3(o) + dvec3(d) * best->t) > tol)
            wrong.add(truth->kind, "point off, " + ray);
        const bool normal_ok = std::any_of(best->normals.begin(), best->normals.end(), [&](dvec3 n) {
            return glm::dot(n, dvec3(hit->normal)) > 0.999;
        });
        if (!normal_ok) wrong.add(truth->kind, "normal off, " + ray);

        // Every collider on the ray, once each, nearest first.
        if (n % 5 == 0) {
            const auto all = physics.raycast_all(o, d, reach, mask);
            std::sort(every.begin(), every.end(), [](const auto& a, const auto& b) { return a.second.t < b.second.t; });
            bool same = all.size() == every.size();
            for (std::size_t k = 0; same && k < all.size(); ++k)
                same = std::abs(all[k].distance - every[k].second.t) <= 1e-3 * std::max(1.0, every[k].second.t);
            if (!same)
                wrong.add(truth->kind, "all hits: " + std::to_string(all.size()) + " found, " +
                                           std::to_string(every.size()) + " true, " + ray);
        }
    }
    EXPECT_TRUE(wrong.empty()) << wrong.report();

    EXPECT_GT(hits, rays / 3) << "most rays should meet something";
}

}  // namespace
}  // namespace fh
