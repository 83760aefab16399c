// Camera projection maths. The scene is left-handed: +X right, +Y up, +Z forward.
#include "platform/core/camera.h"

#include "platform/core/engine.h"

namespace velmora {

// Converts between world space and screen pixels for a camera placed by its object's transform.
// The view and projection matrices are rebuilt from the current fields at each call, so there is
// no cached state to refresh after a change. Going out to the screen multiplies by both matrices;
// coming back, screenPointToRay inverts their product and screenToWorldPoint walks along the
// resulting ray.
void Camera::describe(TypeBuilder<Camera>& t) {
    t.field("fieldOfView", &Camera::fieldOfView)
        .field("nearClip", &Camera::nearClip)
        .field("farClip", &Camera::farClip)
        .field("orthographic", &Camera::orthographic)
        .field("orthographicSize", &Camera::orthographicSize)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("depth", &Camera::depth);
}

float Camera::aspect() const {
    const Engine& e = engine();
    // A screen without height gives 1 instead of a division by zero.
    return e.screenHeight() > 0 ? static_cast<float>(e.screenWidth()) / static_cast<float>(e.screenHeight()) : 1.0f;
}

Mat4 Camera::viewMatrix() const {
    const Transform& t = object().transform();
    const Vec3 p = t.position();
    return glm::lookAtLH(p, p + t.forward(), t.up());
}

Mat4 Camera::projectionMatrix() const {
    const float a = aspect();
    // With size 5 and aspect 2 the view spans -10 to 10 across and -5 to 5 up.
    if (orthographic)
        return glm::orthoLH_NO(-orthographicSize * a, orthographicSize * a, -orthographicSize, orthographicSize, nearClip, farClip);
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), a, nearClip, farClip);
}

Vec3 Camera::worldToScreenPoint(const Vec3& world) const {
    const Engine& e = engine();
    const Vec4 view = viewMatrix() * Vec4(world, 1);
    const Vec4 clip = projectionMatrix() * view;
    // In perspective w equals the view depth, so a point in the camera's own plane has no screen
    // position.
    if (std::abs(clip.w) < 1e-8f) return {0, 0, view.z};
    const Vec3 ndc = Vec3(clip) / clip.w;
    return {(ndc.x * 0.5f + 0.5f) * e.screenWidth(), (ndc.y * 0.5f + 0.5f) * e.screenHeight(), view.z};
}

Vec3 Camera::screenToWorldPoint(const Vec3& screen) const {
    const Ray r = screenPointToRay(Vec2(screen));
    // The ray starts in the camera's plane and runs parallel to forward, so z needs no correction.
    if (orthographic) return r.origin + r.direction * screen.z;
    // z is the distance along the camera's forward axis, not along the ray.
    const float cosAngle = glm::dot(r.direction, object().transform().forward());
    // With a cosine of 0.5, a depth of 10 lies 20 along the ray.
    return r.origin + r.direction * (screen.z / std::max(cosAngle, 1e-6f));
}

Ray Camera::screenPointToRay(const Vec2& screen) const {
    const Engine& e = engine();
    const Vec2 ndc{screen.x / std::max(1, e.screenWidth()) * 2.0f - 1.0f, screen.y / std::max(1, e.screenHeight()) * 2.0f - 1.0f};
    const Mat4 inv = glm::inverse(projectionMatrix() * viewMatrix());
    // Depths -1 and 1 are the near and far planes of the _NO projections; both must change
    // together.
    Vec4 nearP = inv * Vec4(ndc, -1, 1);
    Vec4 farP = inv * Vec4(ndc, 1, 1);
    nearP /= nearP.w;
    farP /= farP.w;
    Ray r;
    r.origin = orthographic ? Vec3(nearP) : object().transform().position();
    r.direction = glm::normalize(Vec3(farP) - Vec3(nearP));
    // Moves the start from the near plane back to the camera's plane, which screenToWorldPoint
    // relies on.
    if (orthographic) r.origin -= r.direction * nearClip;
    return r;
}

Camera* Camera::main(const World& world) {
    Camera* found = nullptr;
    world.forEachObject([&](SceneObject& o) {
        // Returning true continues the search. A tagged object whose camera is disabled does not
        // end it, and the result is null when none qualifies.
        if (!o.activeInHierarchy() || o.tag() != "MainCamera") return true;
        if (Camera* c = o.getComponent<Camera>(); c && c->enabled()) found = c;
        return found == nullptr;
    });
    return found;
}

}  // namespace velmora
