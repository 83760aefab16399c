// A camera: perspective or orthographic projection from its object's placement (looking along
// the object's forward, +Z), and conversions between world points, screen pixels (origin
// bottom-left) and rays. The main camera is the first active one tagged "MainCamera".
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/type_registry.h"

namespace velmora {

class World;

struct Ray {
    Vec3 origin{0};
    Vec3 direction{0, 0, 1};  // unit length
    Vec3 at(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view's height in world units
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    int depth = 0;

    static void describe(TypeBuilder<Camera>& t);

    Mat4 viewMatrix() const;
    Mat4 projectionMatrix() const;
    float aspect() const;
    // x, y in screen pixels; z the distance in front of the camera (negative behind it).
    Vec3 worldToScreenPoint(const Vec3& world) const;
    // The world point at screen pixel (x, y) and distance z in front of the camera.
    Vec3 screenToWorldPoint(const Vec3& screen) const;
    Ray screenPointToRay(const Vec2& screen) const;

    static Camera* main(const World& world);
};

}  // namespace velmora
