// Mesh building from the scene, path queries and the per-frame agent pass.
#include "platform/nav/navigation_system.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/engine.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_mesh_settings.h"
#include "platform/nav/nav_module.h"
#include "platform/nav/nav_obstacle.h"
#include "platform/nav/nav_surface.h"

namespace velmora {

namespace {

// Size of the node pool handed to the query in rebuild. A search that uses it up ends at the best
// polygon reached so far, which findPath then reports as Partial.
constexpr int kMaxSearchNodes = 2048;
// Longest polygon corridor findPath can hold. A longer one is cut off on the way, so its last
// polygon is not the goal's and the path counts as Partial.
constexpr int kMaxPathPolys = 1024;
constexpr int kMaxCorners = 1024;

bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

std::string text(const Vec3& v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%g, %g, %g)", v.x, v.y, v.z);
    return buf;
}

// What one walk over the scenes collects for a build. `settings` points into a live component and
// is not owned, so it must not outlive the rebuild that gathered it.
struct Gathered {
    NavGeometry geometry;
    const NavMeshSettings* settings = nullptr;
    int surfaces = 0;
    int obstacles = 0;
    std::vector<std::string> problems;
};

// Depth-first over active objects only: hidden subtrees are neither read nor paid for.
void gather(const SceneObject& o, Gathered& g) {
    // An object queued for destruction still sits in the tree, so without the second test the mesh
    // would keep its ground or its hole after it is gone.
    if (!o.activeInHierarchy() || o.destroyQueued()) return;
    for (const auto& c : o.components()) {
        if (!c->enabled() || c->destroyQueued()) continue;
        if (auto* s = dynamic_cast<const NavSurface*>(c.get())) {
            // Counts a surface only when its box was accepted, because rebuild takes a count of
            // zero to mean there is nothing to build from.
            if (g.geometry.addBox(o.transform().localToWorld(), s->center, s->size)) ++g.surfaces;
            else g.problems.push_back("NavSurface on " + o.path() + " has no walkable area (size " + text(s->size) +
                                      " or its placement is degenerate); it is left out");
        } else if (auto* b = dynamic_cast<const NavObstacle*>(c.get())) {
            if (g.geometry.addBlocker(o.transform().localToWorld(), b->center, b->size)) ++g.obstacles;
            else g.problems.push_back("NavObstacle on " + o.path() + " has no footprint (size " + text(b->size) +
                                      " or its placement is degenerate); it is left out");
        } else if (auto* m = dynamic_cast<const NavMeshSettings*>(c.get())) {
            // The first settings met win and later ones are ignored without a warning. The walk
            // takes the active scene before the kept one, and parents before children.
            if (!g.settings) g.settings = m;
        }
    }
    for (const auto& child : o.children()) gather(*child, g);
}

}  // namespace

// Defined here because the header only forward-declares dtNavMeshQuery. Memory from
// dtAllocNavMeshQuery has to go back through Detour's own free function, not through delete.
void NavigationSystem::QueryDeleter::operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }

NavigationSystem::NavigationSystem(Engine& engine) : engine_(engine) { adoptLiveAgents(); }

void NavigationSystem::adoptLiveAgents() {
    // A std::function rather than a plain lambda, since the visitor has to call itself by name for
    // the children.
    std::function<void(SceneObject&)> visit = [&](SceneObject& o) {
        if (!o.activeInHierarchy()) return;
        for (NavAgent* a : o.getComponents<NavAgent>())
            if (a->isActiveAndEnabled()) addAgent(*a);
        for (const auto& child : o.children()) visit(*child);
    };
    World& world = engine_.world();
    for (Scene* scene : {&world.activeScene(), &world.keptScene()})
        for (const auto& root : scene->roots) visit(*root);
}

// Members end in reverse order of declaration: the callbacks held by lifetime_ go first, then
// query_ before the mesh_ it refers to. Reordering the fields would break this.
NavigationSystem::~NavigationSystem() = default;

void NavigationSystem::dropMesh() {
    query_.reset();  // the query refers to the mesh
    mesh_.reset();
    polygons_ = 0;
}

// The old mesh goes first and the new one is stored only at the very end, so each early return
// leaves no mesh and hasMesh() answers false.
bool NavigationSystem::rebuild() {
    dropMesh();
    // Moves on even when the build then fails, so that agents also give up paths planned over the
    // mesh just dropped.
    ++generation_;
    warned_.clear();

    Gathered g;
    World& world = engine_.world();
    for (Scene* scene : {&world.activeScene(), &world.keptScene()})
        for (const auto& root : scene->roots) gather(*root, g);

    // Starts from the defaults again, or the settings of the previous scene would carry over into
    // one without a NavMeshSettings.
    settings_ = NavBuildSettings{};
    if (g.settings) {
        const NavBuildSettings asked = g.settings->toBuildSettings();
        // One bad value rejects the whole set; valid fields are not mixed with defaults.
        const std::string bad = checkNavSettings(asked);
        if (bad.empty()) settings_ = asked;
        else warnOnce("navigation: NavMeshSettings on " + g.settings->object().path() + ": " + bad + "; the defaults are used");
    }
    for (const std::string& p : g.problems) warnOnce("navigation: " + p);
    if (g.surfaces == 0) return false;  // a scene without navigation, or only the surfaces warned about

    NavBuildResult r = buildNavMesh(g.geometry, settings_);
    if (!r.mesh) {
        warnOnce("navigation: no navigation mesh could be built: " + r.error + "; agents stay idle");
        return false;
    }
    // Kept in a local until init succeeds, because a non-null query_ is what the other methods
    // take as proof of a usable mesh.
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query(dtAllocNavMeshQuery());
    if (!query || dtStatusFailed(query->init(r.mesh.get(), kMaxSearchNodes))) {
        warnOnce("navigation: no navigation mesh could be built: the path search could not be set up; agents stay idle");
        return false;
    }
    // The query already holds a pointer to this mesh from init. Moving the owner does not move the
    // mesh itself, so that pointer stays valid.
    mesh_ = std::move(r.mesh);
    query_ = std::move(query);
    polygons_ = r.polygons;
    engine_.log().info("navigation: mesh of " + std::to_string(polygons_) + " polygons built from " +
                       std::to_string(g.surfaces) + " surfaces and " + std::to_string(g.obstacles) + " obstacles");
    return true;
}

std::optional<Vec3> NavigationSystem::nearestPoint(const Vec3& point) const {
    if (!query_ || !finite(point)) return std::nullopt;
    const dtQueryFilter filter;
    dtPolyRef ref = 0;
    Vec3 nearest;
    query_->findNearestPoly(glm::value_ptr(point), glm::value_ptr(searchHalfExtents), &filter, &ref, glm::value_ptr(nearest));
    // Detour reports success even when the box holds no polygon, leaving the reference 0 and the
    // point unwritten. The reference is therefore tested, not the status.
    if (!ref) return std::nullopt;
    // Takes off the cell by which Detour's heights exceed the surface top: with a cellHeight of
    // 0.1, a hit at y 1.1 is returned as 1.0.
    return nearest - Vec3(0, settings_.cellHeight, 0);
}

NavPath NavigationSystem::findPath(const Vec3& from, const Vec3& to) const {
    NavPath path;
    // Every use comes before the first corner is added, so an Invalid path has no corners.
    auto fail = [&path](std::string why) {
        path.status = NavPathStatus::Invalid;
        path.error = std::move(why);
        return path;
    };
    if (!query_) return fail("there is no navigation mesh");
    if (!finite(from)) return fail("the start " + text(from) + " is not a finite point");
    if (!finite(to)) return fail("the destination " + text(to) + " is not a finite point");

    const dtQueryFilter filter;
    dtPolyRef startRef = 0, endRef = 0;
    Vec3 start, end;
    // The box limits height as well as ground distance: with half extents of 2, a start 3 m
    // straight above flat ground fails.
    query_->findNearestPoly(glm::value_ptr(from), glm::value_ptr(searchHalfExtents), &filter, &startRef, glm::value_ptr(start));
    if (!startRef) return fail("the start " + text(from) + " is farther from the mesh than the search box");
    query_->findNearestPoly(glm::value_ptr(to), glm::value_ptr(searchHalfExtents), &filter, &endRef, glm::value_ptr(end));
    if (!endRef) return fail("the destination " + text(to) + " is farther from the mesh than the search box");

    std::vector<dtPolyRef> polys(kMaxPathPolys);
    int count = 0;
    if (dtStatusFailed(query_->findPath(startRef, endRef, glm::value_ptr(start), glm::value_ptr(end), &filter,
                                        polys.data(), &count, kMaxPathPolys)) ||
        count == 0)
        return fail("no path was found to " + text(to));
    // Unreachable (or a search cut short): head for the point of the last polygon nearest the goal.
    const bool partial = polys[count - 1] != endRef;
    // A complete path ends at the snapped destination, which already lies on the last polygon;
    // only a partial one needs another end.
    Vec3 target = end;
    if (partial) query_->closestPointOnPoly(polys[count - 1], glm::value_ptr(end), glm::value_ptr(target), nullptr);

    // Three floats per corner, so corner 2 is read from points[6] to points[8].
    std::vector<float> points(kMaxCorners * 3);
    int corners = 0;
    // Pulls the polygon corridor tight into corner points. The two null arguments decline the
    // per-corner flags and polygon references.
    if (dtStatusFailed(query_->findStraightPath(glm::value_ptr(start), glm::value_ptr(target), polys.data(), count,
                                                points.data(), nullptr, nullptr, &corners, kMaxCorners)) ||
        corners == 0)
        return fail("no path was found to " + text(to));
    path.corners.reserve(static_cast<size_t>(corners));
    // Detour's heights lie one cell above the surface top Recast sampled; agents stand on the top.
    for (int i = 0; i < corners; ++i)
        path.corners.emplace_back(points[i * 3], points[i * 3 + 1] - settings_.cellHeight, points[i * 3 + 2]);
    path.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
    return path;
}

// slot_ is the agent's index in agents_, or -1 when it is not listed. Adding twice is harmless,
// and removal needs no search.
void NavigationSystem::addAgent(NavAgent& agent) {
    if (agent.slot_ >= 0) return;
    agent.slot_ = static_cast<int>(agents_.size());
    agents_.push_back(&agent);
}

void NavigationSystem::removeAgent(NavAgent& agent) {
    if (agent.slot_ < 0) return;
    const size_t i = static_cast<size_t>(agent.slot_);
    // Fills the gap with the last agent: removing B from A, B, C, D gives A, D, C, with D's slot
    // now 1. The order of agents is not kept.
    agents_[i] = agents_.back();
    agents_[i]->slot_ = static_cast<int>(i);
    agents_.pop_back();
    // Must come after the slot written above: when the agent is itself the last one, that write
    // gives it a valid index again.
    agent.slot_ = -1;
}

void NavigationSystem::update(float dt) {
    // Stepping runs no hooks, but a log listener reached from a warning might change the list:
    // index, do not iterate.
    for (size_t i = 0; i < agents_.size(); ++i) agents_[i]->step(dt, *this);
}

void NavigationSystem::warnOnce(const std::string& message) {
    // Compares the full text, so the same problem with other coordinates in its message is logged
    // again.
    if (warned_.insert(message).second) engine_.log().warning(message);
}

NavigationSystem& navigation(Engine& engine) {
    if (NavigationSystem* s = engine.system<NavigationSystem>()) return *s;
    installNav(engine);
    // Looks the system up again and relies on installNav having added it.
    return *engine.system<NavigationSystem>();
}

}  // namespace velmora
