// Mesh assets: triangle lists with positions, normals and texture coordinates, and the
// procedural shapes built in ("builtin:box", "builtin:plane", "builtin:cylinder",
// "builtin:sphere", "builtin:quad"). Pure data, usable headless; the GL renderer uploads it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/asset.h"
#include "platform/core/math.h"

namespace velmora {

class AssetStore;

// An axis-aligned box; empty when min > max.
struct Bounds {
    Vec3 min{1e30f};
    Vec3 max{-1e30f};
    bool empty() const { return min.x > max.x; }
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return empty() ? Vec3(0) : max - min; }
    void add(const Vec3& p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    // The bounds of this box's eight corners moved by `m`.
    Bounds transformed(const Mat4& m) const;
};

// A range of the index list drawn with one material (materials[i] of a mesh renderer).
struct Submesh {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

// Triangles are counter-clockwise seen from their front. In this left-handed space that makes the
// component cross product cross(b - a, c - a) point against the normal (GL's default front face
// then culls back faces). Texture v runs from the bottom of the image (0) to its top (1).
class Mesh : public Asset {
public:
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<uint32_t> indices;
    // Empty: the whole index list is one submesh.
    std::vector<Submesh> submeshes;

    Mesh();
    // Recomputes bounds and bumps the revision; call after editing the arrays.
    void changed();
    const Bounds& bounds() const { return bounds_; }
    // Distinguishes this mesh from every other for GPU caches; revision counts its changes.
    uint64_t id() const { return id_; }
    unsigned revision() const { return revision_; }
    size_t submeshCount() const { return submeshes.empty() ? 1 : submeshes.size(); }
    Submesh submesh(size_t i) const;

private:
    Bounds bounds_;
    uint64_t id_;
    unsigned revision_ = 0;
};

// A unique id for a visual asset (meshes, textures), never reused while the process runs.
uint64_t nextVisualAssetId();

// Procedural shapes, centred on the origin. Sizes in world units.
std::shared_ptr<Mesh> makeBoxMesh(const Vec3& size = Vec3(1));
// A plane in XZ facing +Y, `size` along X and Z, `subdivisions` quads a side.
std::shared_ptr<Mesh> makePlaneMesh(const Vec2& size = Vec2(10), int subdivisions = 1);
// An upright cylinder along Y with caps.
std::shared_ptr<Mesh> makeCylinderMesh(float radius = 0.5f, float height = 2.0f, int segments = 24);
std::shared_ptr<Mesh> makeSphereMesh(float radius = 0.5f, int segments = 24, int rings = 16);
// A quad in XY facing -Z (towards a camera looking along +Z), 1 x 1.
std::shared_ptr<Mesh> makeQuadMesh(const Vec2& size = Vec2(1));

// Puts the built-in meshes into the store under "builtin:box", "builtin:plane",
// "builtin:cylinder", "builtin:sphere" and "builtin:quad".
void registerBuiltinMeshes(AssetStore& store);

}  // namespace velmora
