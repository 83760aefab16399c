// The drag-to-orbit camera.
#include "behaviours/rg_rotate_around.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/physics/rigidbody.h"

namespace velmora {

namespace {
// Phone builds read the first finger directly; every other build reads the pointer axes.
#if defined(__ANDROID__)
constexpr bool kMobilePlatform = true;
#else
constexpr bool kMobilePlatform = false;
#endif
// Both axes must reach this: a release 40 pixels across but 2 pixels down ends the drag at once.
constexpr float kMinSwipe = 5.0f;        // pixels on each axis for a release to keep dragging
constexpr float kCountInterval = 0.02f;  // scaled seconds between StartCounting calls
}  // namespace

void RG_RotateAround::describe(TypeBuilder<RG_RotateAround>& t) {
    t.field("target", &RG_RotateAround::target)
        .field("distance", &RG_RotateAround::distance)
        .field("xSpeed", &RG_RotateAround::xSpeed)
        .field("ySpeed", &RG_RotateAround::ySpeed)
        .field("yMinLimit", &RG_RotateAround::yMinLimit)
        .field("yMaxLimit", &RG_RotateAround::yMaxLimit)
        .field("rotationSpeed", &RG_RotateAround::rotationSpeed)
        .field("x", &RG_RotateAround::x)
        .field("y", &RG_RotateAround::y)
        .field("counter", &RG_RotateAround::counter)
        .field("mouseUpPosition", &RG_RotateAround::mouseUpPosition)
        .field("mouseDownPosition", &RG_RotateAround::mouseDownPosition)
        .field("xMouseMoved", &RG_RotateAround::xMouseMoved)
        .field("yMouseMoved", &RG_RotateAround::yMouseMoved)
        .classField("isDrag", &RG_RotateAround::isDrag)
        .op("StartCounting", &RG_RotateAround::StartCounting);
}

// 400 wraps to 40 and passes limits of -20..80 unchanged, while 350 is not wrapped and becomes 80,
// not -10. Only one turn is taken off, and std::clamp needs min no greater than max.
float RG_RotateAround::ClampAngle(float angle, float min, float max) {
    if (angle < -360) angle += 360;
    if (angle > 360) angle -= 360;
    return std::clamp(angle, min, max);
}

void RG_RotateAround::onStart() {
    // isDrag is static and outlives the instance, so a drag left over from an earlier camera is
    // cleared here.
    isDrag = false;
    // Yaw and pitch start from the object's present rotation, so the orbit begins on the side the
    // camera already faces.
    const Vec3 angles = transform().eulerAngles();
    x = angles.y;
    y = angles.x;
    if (Rigidbody* body = getComponent<Rigidbody>()) body->freezeRotation = true;
    place();
}

void RG_RotateAround::onLateUpdate() {
    if (!target) return;
    Input& in = engine().input();
    if (isDrag) {
        if (kMobilePlatform) {
            // A frame with dragging on but no finger down moves nothing.
            if (in.touchCount() > 0) {
                // At the default speeds a pixel of finger travel gives 250 * 0.008 = 2 degrees of
                // yaw and 120 * 0.008 = 0.96 degrees of pitch. The movement is already a distance,
                // so frame time is not applied.
                x += in.touch(0).deltaPosition.x * xSpeed * 0.008f;
                y -= in.touch(0).deltaPosition.y * ySpeed * 0.008f;
            }
        } else {
            x += in.axis("Mouse X") * xSpeed * 0.02f;
            y -= in.axis("Mouse Y") * ySpeed * 0.02f;
        }
    } else {
        // The default xSpeed of 250 makes the factor 5, so rotationSpeed 2 turns the camera 10
        // degrees per scaled second.
        x += rotationSpeed * engine().time().deltaTime() * xSpeed * 0.02f;
    }
    place();
}

void RG_RotateAround::onEventPass() {
    Input& in = engine().input();
    if (kMobilePlatform && in.touchCount() >= 2) isDrag = false;
    const EventPassEvent& e = in.currentEvent();
    // Without a finger down, even a phone build falls back to the event's own position, so a
    // release still has an end point.
    const Vec3 at = kMobilePlatform && in.touchCount() > 0 ? Vec3(in.touch(0).position, 0) : Vec3(e.position, 0);
    switch (e.kind) {
        case EventPassEvent::Kind::PointerDown: mouseDownPosition = at; break;
        case EventPassEvent::Kind::PointerDrag:
            // A repetition left from an earlier swipe would clear isDrag in the middle of this new
            // drag, so it is cancelled and its counter restarted first.
            cancelScheduled("StartCounting");
            counter = 0;
            isDrag = true;
            break;
        case EventPassEvent::Kind::PointerUp:
            mouseUpPosition = at;
            xMouseMoved = std::fabs(mouseUpPosition.x - mouseDownPosition.x);
            yMouseMoved = std::fabs(mouseUpPosition.y - mouseDownPosition.y);
            if (xMouseMoved < kMinSwipe || yMouseMoved < kMinSwipe) isDrag = false;
            else scheduleRepeating("StartCounting", kCountInterval, kCountInterval);
            break;
        case EventPassEvent::Kind::Frame: break;
    }
}

// Adds one frame's time per call, so frames of 0.016 s end the drag on the first call and frames
// of 0.004 s on the third. The repetition is not cancelled here; it runs on until the next
// PointerDrag event.
void RG_RotateAround::StartCounting() {
    counter += engine().time().deltaTime();
    if (counter > 0.01f) isDrag = false;
}

void RG_RotateAround::place() {
    SceneObject* t = target.get();
    if (!t) return;
    // The clamped pitch is stored back, so dragging past a limit builds up no excess that would
    // have to be dragged back. Yaw is left to grow freely.
    y = ClampAngle(y, yMinLimit, yMaxLimit);
    const Quat rotation = quatFromEulerDegrees({y, x, 0});
    transform().setRotation(rotation);
    // The offset is turned with the camera, which keeps the target straight ahead: at yaw 0, pitch
    // 0 and distance 10 the camera sits 10 units from the target along negative z.
    transform().setPosition(rotation * Vec3(0, 0, -distance) + t->transform().position());
}

}  // namespace velmora
