// Procedural meshes and their bounds.
#include "platform/render/mesh.h"

#include <atomic>
#include <cmath>

#include "platform/core/asset_store.h"

namespace velmora {

// Builds triangle meshes vertex by vertex and keeps the data derived from them in step. Each
// builder creates a Mesh, which takes its id from one atomic counter starting at 1, fills the
// arrays and ends with changed(), since the pushes themselves update neither bounds nor revision.
// Positions, normals and uvs grow together, so one index addresses all three.
// registerBuiltinMeshes runs the builders with their default arguments and hands the results to
// the store under fixed names.
uint64_t nextVisualAssetId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

// The result encloses the moved box and need not fit the contents tightly: a unit cube turned 45°
// about Y comes out about 1.41 wide in X and Z.
Bounds Bounds::transformed(const Mat4& m) const {
    Bounds out;
    // Without this, the ends at 1e30 and -1e30 would be taken as real corners and give an enormous
    // box that no longer counts as empty.
    if (empty()) return out;
    for (int i = 0; i < 8; ++i) {
        // The low three bits of i pick max or min per axis: i = 5 (binary 101) gives max.x, min.y,
        // max.z.
        const Vec3 corner{(i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z};
        out.add(Vec3(m * Vec4(corner, 1)));
    }
    return out;
}

Mesh::Mesh() : id_(nextVisualAssetId()) {}

// Bounds start again from empty so that they can shrink as well as grow; a mesh without positions
// ends up with empty bounds.
void Mesh::changed() {
    bounds_ = Bounds{};
    for (const Vec3& p : positions) bounds_.add(p);
    ++revision_;
}

// With no submeshes listed, i is ignored; otherwise an index past the end gives a range of zero
// indices.
Submesh Mesh::submesh(size_t i) const {
    if (submeshes.empty()) return {0, static_cast<uint32_t>(indices.size())};
    return i < submeshes.size() ? submeshes[i] : Submesh{};
}

namespace {

constexpr float kPi = 3.14159265358979f;

// Appends a quad with corners a, b, c, d counter-clockwise as seen from the front.
void addQuad(Mesh& m, const Vec3 (&p)[4], const Vec3& normal, const Vec2 (&uv)[4]) {
    // Taken before the pushes, so that the indices point at this quad: with 4 vertices already
    // present they are 4, 5, 6 and 4, 6, 7, sharing the diagonal a-c.
    const uint32_t base = static_cast<uint32_t>(m.positions.size());
    for (int i = 0; i < 4; ++i) {
        m.positions.push_back(p[i]);
        m.normals.push_back(normal);
        m.uvs.push_back(uv[i]);
    }
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

}  // namespace

// Faces do not share corners, because each needs its own normal and uvs: 24 vertices and 36
// indices in all.
std::shared_ptr<Mesh> makeBoxMesh(const Vec3& size) {
    auto m = std::make_shared<Mesh>();
    const Vec3 h = size * 0.5f;
    // Each face: its normal and the viewer's right and up axes when looking at it from outside.
    struct Face {
        Vec3 n, right, up;
    };
    const Face faces[6] = {
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},   {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},   {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
    };
    const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const Face& f : faces) {
        const Vec3 p[4] = {(f.n - f.right - f.up) * h, (f.n + f.right - f.up) * h, (f.n + f.right + f.up) * h,
                           (f.n - f.right + f.up) * h};
        addQuad(*m, p, f.n, uv);
    }
    m->changed();
    return m;
}

std::shared_ptr<Mesh> makePlaneMesh(const Vec2& size, int subdivisions) {
    auto m = std::make_shared<Mesh>();
    // Zero or negative counts become one quad, which also keeps the divisions by n valid.
    const int n = std::max(1, subdivisions);
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            const float u = static_cast<float>(i) / n, v = static_cast<float>(j) / n;
            m->positions.push_back({(u - 0.5f) * size.x, 0, (v - 0.5f) * size.y});
            m->normals.push_back({0, 1, 0});
            m->uvs.push_back({u, v});
        }
    // Seen from above, +X is right and +Z is up.
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            // A row holds n + 1 vertices, so d, one row on from a, is a + n + 1. With n = 2, j =
            // 1, i = 0 the corners are 3, 4, 7, 6.
            const uint32_t a = j * (n + 1) + i, b = a + 1, c = a + n + 2, d = a + n + 1;
            m->indices.insert(m->indices.end(), {a, b, c, a, c, d});
        }
    m->changed();
    return m;
}

std::shared_ptr<Mesh> makeCylinderMesh(float radius, float height, int segments) {
    auto m = std::make_shared<Mesh>();
    const int s = std::max(3, segments);
    const float hy = height * 0.5f;
    // Side: the seam is duplicated so that u runs 0..1 around.
    for (int i = 0; i <= s; ++i) {
        const float t = static_cast<float>(i) / s, a = t * 2 * kPi;
        const Vec3 n{std::cos(a), 0, std::sin(a)};
        for (int k = 0; k < 2; ++k) {
            m->positions.push_back({n.x * radius, k ? hy : -hy, n.z * radius});
            m->normals.push_back(n);
            m->uvs.push_back({t, static_cast<float>(k)});
        }
    }
    for (int i = 0; i < s; ++i) {
        // Side vertices come in bottom/top pairs, so even indices are at the bottom: i = 1 gives
        // 2, 4, 5, 3. The last segment ends on the duplicated column and needs no wrap to 0.
        const uint32_t a = 2 * i, b = 2 * (i + 1), c = b + 1, d = a + 1;
        m->indices.insert(m->indices.end(), {a, b, c, a, c, d});
    }
    // Caps: a centre and a rim each.
    for (int top = 0; top < 2; ++top) {
        const float y = top ? hy : -hy;
        const Vec3 n{0, top ? 1.0f : -1.0f, 0};
        // Caps cannot reuse the side's rim, whose normals point outwards. With 24 segments the
        // side takes 50 vertices, so the centres land at 50 and 76.
        const uint32_t centre = static_cast<uint32_t>(m->positions.size());
        m->positions.push_back({0, y, 0});
        m->normals.push_back(n);
        m->uvs.push_back({0.5f, 0.5f});
        for (int i = 0; i <= s; ++i) {
            const float a = static_cast<float>(i) / s * 2 * kPi;
            m->positions.push_back({std::cos(a) * radius, y, std::sin(a) * radius});
            m->normals.push_back(n);
            // The sine is negated for the bottom cap to match its reversed winding, so the image
            // is not mirrored when seen from below.
            m->uvs.push_back({0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * (top ? 1.0f : -1.0f) * std::sin(a)});
        }
        for (int i = 0; i < s; ++i) {
            const uint32_t p0 = centre + 1 + i, p1 = p0 + 1;
            // Seen from above the angle grows counter-clockwise; from below it turns the other way.
            if (top) m->indices.insert(m->indices.end(), {centre, p0, p1});
            else m->indices.insert(m->indices.end(), {centre, p1, p0});
        }
    }
    m->changed();
    return m;
}

std::shared_ptr<Mesh> makeSphereMesh(float radius, int segments, int rings) {
    auto m = std::make_shared<Mesh>();
    // Two rings are the least that work: with one, k would be both 0 and r - 1 and both triangles
    // of each cell would be skipped.
    const int s = std::max(3, segments), r = std::max(2, rings);
    for (int k = 0; k <= r; ++k) {
        const float phi = static_cast<float>(k) / r * kPi;
        for (int i = 0; i <= s; ++i) {
            const float theta = static_cast<float>(i) / s * 2 * kPi;
            const Vec3 n{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
            m->positions.push_back(n * radius);
            m->normals.push_back(n);
            m->uvs.push_back({static_cast<float>(i) / s, 1.0f - static_cast<float>(k) / r});
        }
    }
    for (int k = 0; k < r; ++k)
        for (int i = 0; i < s; ++i) {
            // Rings run from the top pole down, so d and c lie above a and b. With s = 24, k = 1,
            // i = 0: d = 25, c = 26, a = 50, b = 51.
            const uint32_t d = k * (s + 1) + i, c = d + 1, a = d + s + 1, b = a + 1;
            // The triangles that would collapse onto a pole are left out.
            if (k != r - 1) m->indices.insert(m->indices.end(), {a, b, c});
            if (k != 0) m->indices.insert(m->indices.end(), {a, c, d});
        }
    m->changed();
    return m;
}

std::shared_ptr<Mesh> makeQuadMesh(const Vec2& size) {
    auto m = std::make_shared<Mesh>();
    const Vec2 h = size * 0.5f;
    const Vec3 p[4] = {{-h.x, -h.y, 0}, {h.x, -h.y, 0}, {h.x, h.y, 0}, {-h.x, h.y, 0}};
    const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    addQuad(*m, p, {0, 0, -1}, uv);
    m->changed();
    return m;
}

void registerBuiltinMeshes(AssetStore& store) {
    store.put<Mesh>("builtin:box", makeBoxMesh());
    store.put<Mesh>("builtin:plane", makePlaneMesh());
    store.put<Mesh>("builtin:cylinder", makeCylinderMesh());
    store.put<Mesh>("builtin:sphere", makeSphereMesh());
    store.put<Mesh>("builtin:quad", makeQuadMesh());
}

}  // namespace velmora
