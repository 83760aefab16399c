// The closed route driver.
#include "kit/way_points.h"

#include "platform/core/engine.h"

namespace velmora {

// Drives the object round a loop of waypoints taken from the children of wayPointsRoot. onStart
// builds the list, and onUpdate picks the current point, faces it fully and steps forward, so the
// legs are straight.
void WayPoints::describe(TypeBuilder<WayPoints>& t) {
    t.field("wayPoints", &WayPoints::wayPoints)
        .field("wayPointsRoot", &WayPoints::wayPointsRoot)
        .field("thisTransform", &WayPoints::thisTransform)
        .field("Stop", &WayPoints::Stop)
        .field("wayPointIndex", &WayPoints::wayPointIndex)
        .field("speed", &WayPoints::speed);
}

void WayPoints::onStart() {
    thisTransform = &object();
    // Waypoints entered in the scene are dropped in favour of the root's children; without a root
    // the route is empty and the object stays put.
    wayPoints.clear();
    if (SceneObject* root = wayPointsRoot.get())
        for (const auto& child : root->children()) wayPoints.emplace_back(child.get());
}

void WayPoints::onUpdate() {
    if (wayPoints.empty()) return;  // no route: the scene gave no waypoints
    // The index can be set in the scene, so it is brought back into the list before it is used.
    if (wayPointIndex < 0 || wayPointIndex >= static_cast<int>(wayPoints.size())) wayPointIndex = 0;
    Transform& own = transform();
    SceneObject* point = wayPoints[wayPointIndex].get();
    if (point && glm::distance(own.position(), point->transform().position()) < Stop) {
        // Wraps at the end: with three waypoints, index 2 is followed by 0. The point is then
        // fetched again, so this frame already heads for the new one.
        wayPointIndex = wayPointIndex + 1 < static_cast<int>(wayPoints.size()) ? wayPointIndex + 1 : 0;
        point = wayPoints[wayPointIndex].get();
    }
    if (!point) return;
    // Must come before the move, which follows the forward direction set here.
    own.lookAt(point->transform().position(), kVecUp);
    own.setPosition(own.position() + own.forward() * (static_cast<float>(speed) * engine().time().deltaTime()));
}

}  // namespace velmora
