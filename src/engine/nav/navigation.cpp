/*
 * Turns collider triangles into a walkable mesh with Recast, keeps it as a single Detour tile, and
 * answers path and movement queries on it. Built and baked tiles both go through install(), which
 * sets mesh_; without a mesh, queries find nothing and moves stay where they started. Polygon
 * numbers belong to one mesh, so generation_ rises when the mesh is cleared or replaced. Path and
 * movement queries write to scratch buffers shared through Mesh, so two of them must not run at
 * once.
 */
#include "engine/nav/navigation.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace fh {

namespace {

// Detour cuts a longer path off at this many polygons; find_corners() then treats it as a partial
// path.
constexpr int max_path_polys = 512;
constexpr int max_corners = 256;
constexpr int max_visited = 16;
constexpr unsigned short walkable_flag = 1;
// Grids wider than this get coarser cells, so a large level still builds in reasonable time.
constexpr float max_grid_cells = 2048;

// Owns the intermediate Recast objects, so every early return of a build frees those made so far.
// Recast's free functions accept null.
struct RecastParts {
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* compact = nullptr;
    rcContourSet* contours = nullptr;
    rcPolyMesh* polys = nullptr;
    rcPolyMeshDetail* detail = nullptr;
    ~RecastParts() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(compact);
        rcFreeContourSet(contours);
        rcFreePolyMesh(polys);
        rcFreePolyMeshDetail(detail);
    }
};

// Colliders with no body or a kinematic one count as ground, at the pose they have when the
// triangles are collected. Bodies moved by the simulation are left out, as the mesh would not
// follow them.
bool is_walkable_geometry(const Collider& c, std::uint32_t mask) {
    if (!c.is_active_and_enabled() || c.is_trigger()) return false;
    // Layer 3 tests the mask bit of value 8. The & 31 keeps the shift inside the 32 bits, where it
    // is defined.
    if (!(mask & (1u << (c.game_object().layer() & 31)))) return false;
    if (const Rigidbody* rb = c.attached_rigidbody(); rb && !rb->is_kinematic()) return false;
    // Agents are not ground to walk on.
    return c.game_object().get_component_in_parent<NavAgent>() == nullptr;
}

}  // namespace

// Owns one Detour mesh with its query object, and the buffers that queries write to.
struct Navigation::Mesh {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;
    // Recast puts the surface at the top of the voxel it falls in, up to one cell height above
    // the geometry; heights handed out are lowered by half a cell to centre that error.
    float height_bias = 0;
    // Scratch for queries, kept so walking agents allocate nothing.
    mutable std::vector<dtPolyRef> path;
    // Three floats a corner, so 768 for 256 corners. The buffers keep the size set in the
    // constructor, as the max_ constants are passed to Detour as their capacity.
    mutable std::vector<float> corners;
    mutable std::vector<dtPolyRef> visited;

    Mesh() : path(max_path_polys), corners(3 * max_corners), visited(max_visited) {
        // A polygon passes when it has at least one included flag, so walkable_flag passes and a
        // polygon with flags 0 is ignored.
        filter.setIncludeFlags(0xffff);
        filter.setExcludeFlags(0);
    }
    ~Mesh() {
        // The query points into the mesh, so it is freed first. Either may be null when install()
        // gave up halfway.
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }
};

Navigation::Navigation(World& world) : WorldSystem(world) {}
Navigation::~Navigation() = default;

bool Navigation::has_mesh() const { return mesh_ != nullptr; }

// Agents stay registered; the new generation is what tells them that their polygon numbers no
// longer hold.
void Navigation::clear() {
    mesh_.reset();
    baked_ = {};
    loaded_from_bake_ = false;
    ++generation_;
}

bool Navigation::build(const NavBuildSettings& settings) {
    return build_from_triangles(collect_triangles(settings), settings);
}

std::vector<vec3> Navigation::collect_triangles(const NavBuildSettings& settings) const {
    std::vector<vec3> triangles;
    std::vector<Collider*> colliders;
    for (GameObject* o : world().objects()) {
        if (!o->active_in_hierarchy()) continue;
        colliders.clear();
        o->get_components(colliders);
        for (Collider* c : colliders)
            if (is_walkable_geometry(*c, settings.layer_mask)) c->append_world_triangles(triangles);
    }
    return triangles;
}

// Runs the Recast steps in a fixed order, each working on the result of the one before, then packs
// the polygons into a Detour tile. The old mesh is cleared first, so after a failure there is no
// mesh at all.
bool Navigation::build_from_triangles(const std::vector<vec3>& triangles, const NavBuildSettings& s) {
    clear();
    settings_ = s;
    const int tri_count = static_cast<int>(triangles.size() / 3);
    if (tri_count == 0) {
        log_line("navigation: no walkable geometry to build from");
        return false;
    }

    std::vector<float> verts;
    verts.reserve(triangles.size() * 3);
    vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (const vec3& p : triangles) {
        verts.insert(verts.end(), {p.x, p.y, p.z});
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // Triangles share no vertices here: each point is its own vertex, so index i is simply i.
    std::vector<int> indices(static_cast<std::size_t>(tri_count) * 3);
    for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<int>(i);

    // Faces count by their slope alone, whichever way they are wound.
    const float min_up = std::cos(glm::radians(std::clamp(s.max_slope, 0.f, 90.f)));
    std::vector<unsigned char> areas(static_cast<std::size_t>(tri_count), RC_NULL_AREA);
    for (int t = 0; t < tri_count; ++t) {
        const vec3 a = triangles[3 * t], b = triangles[3 * t + 1], c = triangles[3 * t + 2];
        const vec3 n = glm::cross(b - a, c - a);
        const float len = glm::length(n);
        // A limit of 45 degrees gives min_up of about 0.707: a flat floor has a ratio of 1 and
        // passes, a wall has 0 and does not. The length test leaves out triangles without area,
        // whose normal cannot be divided by its length.
        if (len > 1e-12f && std::abs(n.y) / len >= min_up) areas[t] = RC_WALKABLE_AREA;
    }

    rcConfig cfg{};
    const float extent = std::max(hi.x - lo.x, hi.z - lo.z);
    // A level 1024 units wide needs cells of 1024 / 2048 = 0.5, which replaces a requested 0.25.
    cfg.cs = std::max({s.cell_size, extent / max_grid_cells, 0.01f});
    // Fine cells in height keep the surface close to the ground, within the span height limit.
    cfg.ch = std::max({std::min(cfg.cs * 0.5f, 0.05f), (hi.y - lo.y + s.agent_height) / 8000.f, 0.01f});
    cfg.walkableSlopeAngle = s.max_slope;
    // From here sizes are in cells. With cs 0.25 and ch 0.05, a height of 2 becomes 40 cells, a
    // climb of 0.4 becomes 8 and a radius of 0.5 becomes 2. Height and radius round up and climb
    // rounds down, so rounding errs towards places where the agent fits.
    cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(s.agent_height / cfg.ch)));
    cfg.walkableClimb = std::max(0, static_cast<int>(std::floor(s.max_climb / cfg.ch)));
    cfg.walkableRadius = std::max(0, static_cast<int>(std::ceil(s.agent_radius / cfg.cs)));
    // Twelve world units, given in cells: 48 at a cell size of 0.25.
    cfg.maxEdgeLen = static_cast<int>(12 / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Counted in cells: 64 cells of size 0.25 cover 4 square units. Isolated regions smaller than
    // this are dropped.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;
    cfg.bmin[0] = lo.x;
    cfg.bmin[1] = lo.y;
    cfg.bmin[2] = lo.z;
    cfg.bmax[0] = hi.x;
    // Raised by the agent's height, the same total that the lower limit of cfg.ch is worked out
    // from.
    cfg.bmax[1] = hi.y + s.agent_height;
    cfg.bmax[2] = hi.z;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    // Recast's own log and timers are off; fail() names the step that went wrong and returns false
    // for the caller to pass on.
    rcContext ctx(false);
    RecastParts parts;
    auto fail = [](const char* step) {
        log_line(std::string("navigation: the build failed at ") + step);
        return false;
    };
    parts.solid = rcAllocHeightfield();
    if (!parts.solid || !rcCreateHeightfield(&ctx, *parts.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return fail("the height field");
    if (!rcRasterizeTriangles(&ctx, verts.data(), static_cast<int>(triangles.size()), indices.data(), areas.data(),
                              tri_count, *parts.solid, cfg.walkableClimb))
        return fail("rasterizing");
    // This filter makes low obstacles walkable, while the next two take away ledges and spans with
    // too little headroom. It must run first, so that they also judge what it added.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *parts.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *parts.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *parts.solid);
    parts.compact = rcAllocCompactHeightfield();
    if (!parts.compact || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *parts.solid, *parts.compact))
        return fail("the compact height field");
    // Pulls the walkable area back from its edges by the agent's radius, so paths can treat the
    // agent as a point.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *parts.compact)) return fail("eroding");
    // rcBuildRegions() grows its regions from these distances, so they must exist first. Its
    // border size is 0 because the whole level is one tile.
    if (!rcBuildDistanceField(&ctx, *parts.compact)) return fail("the distance field");
    if (!rcBuildRegions(&ctx, *parts.compact, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return fail("regions");
    parts.contours = rcAllocContourSet();
    if (!parts.contours ||
        !rcBuildContours(&ctx, *parts.compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *parts.contours))
        return fail("contours");
    parts.polys = rcAllocPolyMesh();
    if (!parts.polys || !rcBuildPolyMesh(&ctx, *parts.contours, cfg.maxVertsPerPoly, *parts.polys))
        return fail("polygons");
    parts.detail = rcAllocPolyMeshDetail();
    if (!parts.detail || !rcBuildPolyMeshDetail(&ctx, *parts.polys, *parts.compact, cfg.detailSampleDist,
                                                cfg.detailSampleMaxError, *parts.detail))
        return fail("the detail mesh");
    rcPolyMesh& pm = *parts.polys;
    if (pm.npolys == 0) {
        log_line("navigation: nothing walkable for agents of this size");
        return false;
    }
    // Recast leaves the flags for the caller to fill in; without this the query filter would
    // reject every polygon.
    for (int i = 0; i < pm.npolys; ++i) pm.flags[i] = pm.areas[i] == RC_WALKABLE_AREA ? walkable_flag : 0;

    dtNavMeshCreateParams params{};
    params.verts = pm.verts;
    params.vertCount = pm.nverts;
    params.polys = pm.polys;
    params.polyAreas = pm.areas;
    params.polyFlags = pm.flags;
    params.polyCount = pm.npolys;
    params.nvp = pm.nvp;
    params.detailMeshes = parts.detail->meshes;
    params.detailVerts = parts.detail->verts;
    params.detailVertsCount = parts.detail->nverts;
    params.detailTris = parts.detail->tris;
    params.detailTriCount = parts.detail->ntris;
    // Detour takes these three in world units, not in the cell counts used in cfg.
    params.walkableHeight = s.agent_height;
    params.walkableRadius = s.agent_radius;
    params.walkableClimb = s.max_climb;
    std::copy(pm.bmin, pm.bmin + 3, params.bmin);
    std::copy(pm.bmax, pm.bmax + 3, params.bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) return fail("the mesh data (too many vertices?)");
    // The copy for baking is taken before install(), which hands the data over to Detour or frees
    // it on failure.
    baked_ = {nav_fingerprint(triangles, s), cfg.ch * 0.5f, std::vector<unsigned char>(data, data + size)};
    if (!install(data, size, cfg.ch * 0.5f)) {
        baked_ = {};
        return fail("the mesh");
    }
    return true;
}

// Assembles the new Mesh on the side and assigns mesh_ last, so a failure leaves mesh_ as it was.
bool Navigation::install(unsigned char* data, int size, float height_bias) {
    auto mesh = std::make_unique<Mesh>();
    mesh->mesh = dtAllocNavMesh();
    // DT_TILE_FREE_DATA makes the mesh free the data, but only once init() has succeeded; until
    // then it must be freed here.
    if (!mesh->mesh || dtStatusFailed(mesh->mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return false;
    }
    mesh->query = dtAllocNavMeshQuery();
    // The mesh owns the data by now, so returning early frees it through ~Mesh(). 4096 is the
    // number of search nodes; a search that runs out of them yields a partial path.
    if (!mesh->query || dtStatusFailed(mesh->query->init(mesh->mesh, 4096))) return false;
    mesh->height_bias = height_bias;
    mesh_ = std::move(mesh);
    return true;
}

bool Navigation::load_baked(const BakedNavMesh& baked, const NavBuildSettings& settings) {
    const int size = static_cast<int>(baked.tile.size());
    // Detour will release the tile with dtFree(), so it needs its own copy from dtAlloc().
    auto* data = static_cast<unsigned char*>(dtAlloc(baked.tile.size(), DT_ALLOC_PERM));
    if (!data) return false;
    std::copy(baked.tile.begin(), baked.tile.end(), data);
    // Set aside and put back on failure. The generation rises only after success, so agents keep
    // their places if the old mesh stays.
    std::unique_ptr<Mesh> previous = std::move(mesh_);
    if (!install(data, size, baked.height_bias)) {
        mesh_ = std::move(previous);
        return false;
    }
    ++generation_;
    settings_ = settings;
    baked_ = baked;
    loaded_from_bake_ = true;
    return true;
}

const BakedNavMesh* Navigation::baked() const { return mesh_ ? &baked_ : nullptr; }

std::uint64_t Navigation::nearest_poly(vec3 point, vec3 half_extents, vec3& snapped) const {
    if (!mesh_) return 0;
    dtPolyRef ref = 0;
    float out[3];
    // Detour also reports success when the box holds no polygon, leaving ref at 0, hence the
    // second test. On a return of 0, snapped is left untouched.
    if (dtStatusFailed(mesh_->query->findNearestPoly(&point.x, &half_extents.x, &mesh_->filter, &ref, out)) || !ref)
        return 0;
    snapped = {out[0], out[1] - mesh_->height_bias, out[2]};
    return ref;
}

bool Navigation::find_corners(std::uint64_t from_poly, vec3 from, std::uint64_t to_poly, vec3 to,
                              std::vector<vec3>& corners) const {
    corners.clear();
    if (!mesh_ || !from_poly || !to_poly) return false;
    Mesh& m = *mesh_;
    // Callers hold lowered heights, so the bias is added before asking Detour and taken off the
    // corners again below.
    from.y += m.height_bias;
    to.y += m.height_bias;
    int count = 0;
    if (dtStatusFailed(m.query->findPath(dtPolyRef(from_poly), dtPolyRef(to_poly), &from.x, &to.x, &m.filter,
                                         m.path.data(), &count, max_path_polys)) ||
        count == 0)
        return false;
    // A partial path ends in the polygon nearest the target: aim at its closest point.
    vec3 end = to;
    if (m.path[count - 1] != dtPolyRef(to_poly)) {
        bool over = false;
        m.query->closestPointOnPoly(m.path[count - 1], &to.x, &end.x, &over);
    }
    int corner_count = 0;
    // findPath() gives only the chain of polygons; this pulls a line tight through them and keeps
    // the points where it bends, with both ends.
    if (dtStatusFailed(m.query->findStraightPath(&from.x, &end.x, m.path.data(), count, m.corners.data(), nullptr,
                                                 nullptr, &corner_count, max_corners)))
        return false;
    for (int i = 0; i < corner_count; ++i)
        corners.emplace_back(m.corners[3 * i], m.corners[3 * i + 1] - m.height_bias, m.corners[3 * i + 2]);
    return !corners.empty();
}

// The caller keeps poly between moves, as each one starts from the polygon the last one ended in.
// If the query fails, poly is unchanged and the agent stays at from.
vec3 Navigation::move_along(std::uint64_t& poly, vec3 from, vec3 to) const {
    if (!mesh_ || !poly) return from;
    Mesh& m = *mesh_;
    const vec3 bias(0, m.height_bias, 0);
    const vec3 a = from + bias, b = to + bias;
    vec3 result = a;
    int visited = 0;
    if (dtStatusFailed(m.query->moveAlongSurface(dtPolyRef(poly), &a.x, &b.x, &m.filter, &result.x, m.visited.data(),
                                                 &visited, max_visited)))
        return from;
    if (visited > 0) poly = m.visited[visited - 1];
    // moveAlongSurface() does not fit its result to the surface height, so the height is looked up
    // in the polygon reached. If that fails, the unfitted height stays.
    float h = result.y;
    if (dtStatusSucceed(m.query->getPolyHeight(dtPolyRef(poly), &result.x, &h))) result.y = h;
    return result - bias;
}

std::optional<vec3> Navigation::sample_position(vec3 point, float max_distance) const {
    vec3 snapped;
    const float r = std::max(max_distance, 0.f);
    // The search box reaches further at its corners than r. With r = 1, a point off by 0.9 in both
    // x and z lies in the box but about 1.27 away, and is refused.
    if (!nearest_poly(point, vec3(r), snapped) || glm::length(snapped - point) > r) return std::nullopt;
    return snapped;
}

std::vector<vec3> Navigation::calculate_path(vec3 from, vec3 to) const {
    std::vector<vec3> corners;
    vec3 a, b;
    // The start must lie close to the mesh, while the target may be further off. An end with no
    // polygon gives 0, which find_corners() answers with an empty list.
    const std::uint64_t pa = nearest_poly(from, {2, 4, 2}, a);
    const std::uint64_t pb = nearest_poly(to, {10, 20, 10}, b);
    find_corners(pa, a, pb, b, corners);
    return corners;
}

void Navigation::add_agent(NavAgent& agent) {
    // Adding an agent twice has no effect, so it advances once a frame.
    if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end()) agents_.push_back(&agent);
}

// The list holds plain pointers, so an agent must be removed before it is destroyed.
void Navigation::remove_agent(NavAgent& agent) { std::erase(agents_, &agent); }

void Navigation::on_late_update() {
    const float dt = world().time().delta;
    // Agents may disable themselves or others while moving: walk by index, re-reading the size.
    for (std::size_t i = 0; i < agents_.size(); ++i) agents_[i]->advance(*this, dt);
}

}  // namespace fh
