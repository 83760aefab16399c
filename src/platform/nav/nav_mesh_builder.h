// Turns walkable boxes and blocking footprints into a Detour navigation mesh through the Recast
// pipeline (rasterise, filter, carve, erode, regions, contours, polygons, height detail).
// Internal to the navigation module: NavigationSystem gathers the geometry from the scene.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"

class dtNavMesh;

namespace velmora {

// What the mesh is built for (metres, degrees).
struct NavBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float maxClimb = 0.4f;
    float maxSlope = 45.0f;
    float cellSize = 0.2f;
    float cellHeight = 0.1f;
};

// Empty when `s` can be built with, else what is wrong with it.
std::string checkNavSettings(const NavBuildSettings& s);

// A blocking volume: a convex footprint on the ground plane (x, z; y ignored) and a height range.
struct NavBlocker {
    std::vector<Vec3> footprint;
    float minY = 0, maxY = 0;
};

// World-space triangles of the walkable boxes and the blockers over them.
struct NavGeometry {
    std::vector<float> verts;  // x, y, z per vertex
    std::vector<int> tris;     // three vertex indices per triangle, wound outward
    std::vector<NavBlocker> blockers;

    // Adds the box `center`/`size` (local) placed by `localToWorld`. False, adding nothing, when
    // the placed box is not finite or its upward faces have no area.
    bool addBox(const Mat4& localToWorld, const Vec3& center, const Vec3& size);
    // Adds the box as a blocker. False, adding nothing, when it is not finite or has no footprint.
    bool addBlocker(const Mat4& localToWorld, const Vec3& center, const Vec3& size);
};

struct NavMeshDeleter {
    void operator()(dtNavMesh* mesh) const;
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

struct NavBuildResult {
    NavMeshPtr mesh;    // null when the build failed
    int polygons = 0;
    std::string error;  // why there is no mesh
};

// Builds a single-tile mesh; `s` must pass checkNavSettings.
NavBuildResult buildNavMesh(const NavGeometry& geometry, const NavBuildSettings& s);

}  // namespace velmora
