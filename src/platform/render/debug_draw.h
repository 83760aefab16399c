// Marker lines drawn over the scene for developers: rays, wire spheres and wire cubes. They
// are drawn only while the host's debug-draw switch is on (--debug-draw, desktop and offscreen
// hosts), never in a normal run. A component that shows markers implements DebugDrawable and
// lists itself in the RenderWorld while enabled; nothing is asked of it while the switch is off.
#pragma once

#include <vector>

#include "platform/core/math.h"

namespace velmora {

struct DebugLine {
    Vec3 from, to;
    Color color;
};

// The lines of one frame, in world space.
class DebugDraw {
public:
    void line(const Vec3& from, const Vec3& to, const Color& color);
    // A ray from `origin` along `direction` (its length is the ray's length).
    void ray(const Vec3& origin, const Vec3& direction, const Color& color) { line(origin, origin + direction, color); }
    // Three great circles of a sphere, about the world axes.
    void wireSphere(const Vec3& centre, float radius, const Color& color);
    // The twelve edges of a cube of side 1 centred on the origin of `model`'s space.
    void wireCube(const Mat4& model, const Color& color);
    // A sphere of `radius` in `model`'s space (scaled and turned with it).
    void wireSphere(const Mat4& model, float radius, const Color& color);

    const std::vector<DebugLine>& lines() const { return lines_; }
    void clear() { lines_.clear(); }

private:
    std::vector<DebugLine> lines_;
};

class DebugDrawable {
public:
    virtual ~DebugDrawable() = default;
    // Adds this frame's markers.
    virtual void drawDebug(DebugDraw& draw) const = 0;
};

}  // namespace velmora
