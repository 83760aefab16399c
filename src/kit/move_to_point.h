// Drives its object once along a route of waypoints like a vehicle: forward at `speed`,
// steering towards the waypoint being approached, every physics step; at the last waypoint it
// logs "WayPoint Reached" and "Closing" and disables itself.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/type_registry.h"

namespace velmora {

class moveToPoint : public Component {
public:
    std::vector<Ref<SceneObject>> WayPoint;  // the route, in order
    int Index = 0;                           // the waypoint being approached
    float Stop = 0;                          // arrival distance, world units
    float speed = 0;                         // units per second
    Ref<SceneObject> ThisTransform;          // own object, taken on start
    bool isReached = false;                  // the last waypoint has been reached

    static void describe(TypeBuilder<moveToPoint>& t);
    void onStart() override;
    void onDisable() override;
    void onPhysicsStep() override;

private:
    void turn(const Vec3& to, float step);
};

}  // namespace velmora
