// Procedural meshes: well-formed triangle lists whose winding agrees with their normals (the
// renderer culls by winding), the sizes each shape promises, and bounds under a placement.
#include <gtest/gtest.h>

#include <cmath>

#include "render_test_support.h"

using namespace velmora;

namespace {

// Expected result for one built-in mesh name; both counts are exact, so changing a shape's
// tessellation means updating its row.
struct Shape {
    const char* name;
    size_t vertices, indices;
};

}  // namespace

TEST(ProceduralMeshes, AreWellFormedAndFaceTheirNormals) {
    test::RenderFixture f;
    // With 24 segments the cylinder comes to 50 + 52 = 102 vertices and 144 + 144 = 288 indices.
    // The sphere comes to 425 vertices and (768 - 48) * 3 = 2160 indices.
    const Shape shapes[] = {
        {"builtin:box", 24, 36},
        {"builtin:plane", 4, 6},
        {"builtin:quad", 4, 6},
        {"builtin:cylinder", 2 * 25 + 2 * 26, 24 * 6 + 2 * 24 * 3},
        // 17 rings of 25; the triangles that would collapse onto the poles are left out.
        {"builtin:sphere", 17 * 25, (16 * 24 * 2 - 2 * 24) * 3},
    };
    for (const Shape& s : shapes) {
        SCOPED_TRACE(s.name);
        std::string error;
        auto m = f.e().assets().load<Mesh>(s.name, error);
        ASSERT_TRUE(m) << error;
        EXPECT_EQ(m->positions.size(), s.vertices);
        EXPECT_EQ(m->indices.size(), s.indices);
        // Fatal checks, because the winding loop below indexes the normals with position indices.
        ASSERT_EQ(m->normals.size(), m->positions.size());
        ASSERT_EQ(m->uvs.size(), m->positions.size());
        for (const Vec3& n : m->normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-5f);
        for (const Vec2& uv : m->uvs) {
            EXPECT_GE(std::min(uv.x, uv.y), 0.0f);
            EXPECT_LE(std::max(uv.x, uv.y), 1.0f);
        }
        // The loop reads three indices per step, so a leftover one or two would run past the end.
        ASSERT_EQ(m->indices.size() % 3, 0u);
        int wrongWay = 0, degenerate = 0;
        for (size_t i = 0; i < m->indices.size(); i += 3) {
            const uint32_t a = m->indices[i], b = m->indices[i + 1], c = m->indices[i + 2];
            ASSERT_LT(std::max({a, b, c}), m->positions.size());
            const Vec3 cross = glm::cross(m->positions[b] - m->positions[a], m->positions[c] - m->positions[a]);
            // The cross product's length is twice the triangle's area, so near zero means its
            // corners coincide or lie on one line.
            if (glm::length(cross) < 1e-7f) ++degenerate;
            // Counter-clockwise seen from the front: in left-handed space the component cross
            // product points against the normal.
            const Vec3 n = m->normals[a] + m->normals[b] + m->normals[c];
            // For a face with normal (0, 0, -1) the cross product must point towards +Z, giving a
            // negative dot. Zero counts as wrong too.
            if (glm::dot(cross, n) >= 0) ++wrongWay;
        }
        EXPECT_EQ(degenerate, 0);
        EXPECT_EQ(wrongWay, 0);
    }
}

TEST(ProceduralMeshes, HaveTheSizesTheyPromise) {
    // Sizes are full extents centred on the origin, so a width of 2 spans -1 to 1.
    auto box = makeBoxMesh({2, 1, 4});
    EXPECT_EQ(box->bounds().min, Vec3(-1, -0.5f, -2));
    EXPECT_EQ(box->bounds().max, Vec3(1, 0.5f, 2));

    auto sphere = makeSphereMesh(0.75f, 12, 8);
    for (const Vec3& p : sphere->positions) EXPECT_NEAR(glm::length(p), 0.75f, 1e-5f);

    auto cylinder = makeCylinderMesh(0.5f, 2.0f, 16);
    for (const Vec3& p : cylinder->positions) {
        EXPECT_NEAR(std::abs(p.y), 1.0f, 1e-6f);
        // Only an upper limit, since a cap may have vertices inside its rim.
        EXPECT_LE(std::hypot(p.x, p.z), 0.5f + 1e-5f);
    }

    auto plane = makePlaneMesh({10, 6}, 3);
    // Three subdivisions per side give 4 * 4 = 16 vertices.
    EXPECT_EQ(plane->positions.size(), 16u);
    EXPECT_EQ(plane->bounds().min, Vec3(-5, 0, -3));
    EXPECT_EQ(plane->bounds().max, Vec3(5, 0, 3));
    for (const Vec3& n : plane->normals) EXPECT_EQ(n, Vec3(0, 1, 0));

    // The quad faces a camera looking along +Z.
    auto quad = makeQuadMesh();
    for (const Vec3& n : quad->normals) EXPECT_EQ(n, Vec3(0, 0, -1));
}

TEST(ProceduralMeshes, WorldBoundsFollowTheObjectsPlacement) {
    test::RenderFixture f;
    SceneObject& parent = f.e().world().createObject("Parent");
    parent.transform().setLocalPosition({10, 0, 0});
    SceneObject& o = f.e().world().createObject("Box", &parent);
    o.transform().setLocalPosition({0, 1, 0});
    o.transform().setLocalScale({2, 2, 2});
    o.transform().setLocalEulerAngles({0, 45, 0});
    auto* r = o.addComponent<MeshRenderer>();
    // Without a mesh there is nothing to enclose, so the bounds are empty whatever the placement.
    EXPECT_TRUE(r->worldBounds().empty());
    std::string error;
    r->mesh = AssetRef<Mesh>(f.e().assets().load<Mesh>("builtin:box", error));

    const Bounds b = r->worldBounds();
    const float reach = std::sqrt(2.0f);  // a unit box scaled by 2 and turned 45 degrees
    // The half size 0.5 * 2 = 1 turned 45 degrees about Y reaches 1.414 along X and Z. Around the
    // parent's x of 10 that is about 8.586 to 11.414, while Y stays at 1 - 1 to 1 + 1.
    EXPECT_NEAR(b.min.x, 10 - reach, 1e-4f);
    EXPECT_NEAR(b.max.x, 10 + reach, 1e-4f);
    EXPECT_NEAR(b.min.y, 0, 1e-5f);
    EXPECT_NEAR(b.max.y, 2, 1e-5f);
    EXPECT_NEAR(b.max.z, reach, 1e-4f);
}
