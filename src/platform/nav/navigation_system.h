// The navigation module's system: the scene's navigation mesh, path queries over it, and the
// agents that follow paths every frame. The mesh is built when a scene has loaded and on
// rebuild(); problems are single warning lines in the log, never a crash.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/subscription.h"
#include "platform/nav/nav_mesh_builder.h"
#include "platform/nav/nav_path.h"

class dtNavMeshQuery;

namespace velmora {

class Engine;
class NavAgent;

class NavigationSystem {
public:
    // Owns the engine callbacks this system subscribes to.
    const Lifetime& lifetime() const { return lifetime_; }

    explicit NavigationSystem(Engine& engine);
    ~NavigationSystem();
    NavigationSystem(const NavigationSystem&) = delete;
    NavigationSystem& operator=(const NavigationSystem&) = delete;

    // Builds the mesh from the enabled NavSurface and NavObstacle components on active objects
    // (the active scene and the objects kept across loads), with the first such NavMeshSettings
    // or the defaults. Agents re-plan on their next step. Returns whether a mesh exists; a scene
    // with no surfaces has none and says nothing, anything else that leaves no mesh is a warning.
    bool rebuild();
    bool hasMesh() const { return query_ != nullptr; }
    int polygonCount() const { return polygons_; }
    // The settings of the last build.
    const NavBuildSettings& settings() const { return settings_; }
    // Moves on at every build: paths planned before it are stale.
    uint32_t generation() const { return generation_; }

    // The point of the mesh nearest to `point` within the search box, if any. Heights here and
    // in paths are those of the surface tops, to within one cellHeight.
    std::optional<Vec3> nearestPoint(const Vec3& point) const;
    // A path from `from` to `to`, both snapped onto the mesh within the search box.
    NavPath findPath(const Vec3& from, const Vec3& to) const;

    // Half extents (metres) of the box around a point in which the mesh is searched for it.
    Vec3 searchHalfExtents{2.0f, 2.0f, 2.0f};

    // Agents on active objects; only these are stepped.
    size_t activeAgentCount() const { return agents_.size(); }
    // Moves every active agent by `dt` scaled seconds (the Animation phase).
    void update(float dt);

    // Writes `message` as a warning unless the same line was written since the last build.
    void warnOnce(const std::string& message);
    Engine& engine() const { return engine_; }

private:
    friend class NavAgent;
    void addAgent(NavAgent& agent);
    void removeAgent(NavAgent& agent);
    void dropMesh();
    // Agents enabled before the system existed.
    void adoptLiveAgents();

    struct QueryDeleter {
        void operator()(dtNavMeshQuery* q) const;
    };

    Engine& engine_;
    NavMeshPtr mesh_;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
    NavBuildSettings settings_;
    int polygons_ = 0;
    uint32_t generation_ = 0;
    std::vector<NavAgent*> agents_;
    std::set<std::string> warned_;
    Lifetime lifetime_;  // last, so it ends first
};

// The engine's navigation system; installs the module when it is not yet.
NavigationSystem& navigation(Engine& engine);

}  // namespace velmora
