// The one-way route driver.
#include "kit/move_to_point.h"

#include "platform/core/engine.h"

namespace velmora {

// Moves the object along its own forward direction and bends that direction towards the current
// waypoint, so it travels in curves and not in straight legs. onPhysicsStep either handles an
// arrival, which advances Index or ends the drive, or moves and steers; turn does the steering for
// both.
void moveToPoint::describe(TypeBuilder<moveToPoint>& t) {
    t.field("WayPoint", &moveToPoint::WayPoint)
        .field("Index", &moveToPoint::Index)
        .field("Stop", &moveToPoint::Stop)
        .field("speed", &moveToPoint::speed)
        .field("ThisTransform", &moveToPoint::ThisTransform)
        .field("isReached", &moveToPoint::isReached);
}

void moveToPoint::onStart() {
    ThisTransform = &object();
    Index = 0;
    isReached = false;
}

void moveToPoint::onDisable() { isReached = false; }

void moveToPoint::onPhysicsStep() {
    if (Index < 0 || Index >= static_cast<int>(WayPoint.size())) return;  // a route the scene left short
    SceneObject* point = WayPoint[Index].get();
    if (!point) return;
    const float step = Time::kFixedStep;
    Transform& own = transform();
    const Vec3 to = point->transform().position();
    // The step that detects an arrival turns the object but does not move it.
    if (glm::distance(own.position(), to) < Stop) {
        if (isReached) return;
        if (Index < static_cast<int>(WayPoint.size()) - 1) {
            ++Index;
        } else {
            isReached = true;
            Log& log = engine().log();
            log.info("WayPoint Reached");
            log.info("Closing");
            setEnabled(false);  // clears isReached again
        }
        // Index is the new waypoint after an advance and still the last one after the final
        // arrival, so it stays within the route either way.
        if (SceneObject* next = WayPoint[Index].get()) turn(next->transform().position(), step);
        return;
    }
    if (isReached) return;
    own.setPosition(own.position() + own.forward() * speed * step);
    turn(to, step);
}

void moveToPoint::turn(const Vec3& to, float step) {
    Transform& own = transform();
    const Vec3 dir = to - own.position();
    // On the waypoint itself there is no direction to turn to.
    if (glm::length(dir) < 1e-6f) return;
    // Takes a share of the remaining turn: a step of 0.02 s would take 6 percent of it.
    own.setRotation(lerpRotation(own.rotation(), lookRotation(dir), step * 3.0f));
}

}  // namespace velmora
