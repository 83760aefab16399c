// Marker line shapes.
#include "platform/render/debug_draw.h"

#include <cmath>

namespace velmora {

namespace {
// Turns marker shapes into world-space line segments. Each shape works out its points in local
// space, moves them through a model matrix and passes pairs of them to line(), which appends to
// lines_; they pile up there until clear().
constexpr int kCircleSegments = 24;

void circles(DebugDraw& d, const Mat4& model, float radius, const Color& color) {
    const float step = 2.0f * 3.14159265f / kCircleSegments;
    for (int axis = 0; axis < 3; ++axis) {
        auto point = [&](int i) {
            const float a = i * step, c = std::cos(a) * radius, s = std::sin(a) * radius;
            const Vec3 local = axis == 0 ? Vec3(0, c, s) : axis == 1 ? Vec3(c, 0, s) : Vec3(c, s, 0);
            return Vec3(model * Vec4(local, 1));
        };
        // The last segment ends at point 24, a full turn, which closes the circle.
        for (int i = 0; i < kCircleSegments; ++i) d.line(point(i), point(i + 1), color);
    }
}
}  // namespace

void DebugDraw::line(const Vec3& from, const Vec3& to, const Color& color) { lines_.push_back({from, to, color}); }

void DebugDraw::wireSphere(const Vec3& centre, float radius, const Color& color) {
    circles(*this, glm::translate(Mat4(1), centre), radius, color);
}

void DebugDraw::wireSphere(const Mat4& model, float radius, const Color& color) { circles(*this, model, radius, color); }

void DebugDraw::wireCube(const Mat4& model, const Color& color) {
    // Bit 0 of the index picks the x side, bit 1 the y side and bit 2 the z side: corner 5 (binary
    // 101) is (0.5, -0.5, 0.5).
    auto corner = [&](int i) {
        const Vec3 local((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
        return Vec3(model * Vec4(local, 1));
    };
    // Corners differing in one bit share an edge.
    for (int i = 0; i < 8; ++i)
        for (int bit : {1, 2, 4})
            if (!(i & bit)) line(corner(i), corner(i | bit), color);
}

}  // namespace velmora
