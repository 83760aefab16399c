// Drives its object round a closed route for ever: the children of `wayPointsRoot`, in order,
// facing the waypoint being approached at once and moving forward at `speed` every frame.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/type_registry.h"

namespace velmora {

class WayPoints : public Component {
public:
    std::vector<Ref<SceneObject>> wayPoints;  // rebuilt on start
    Ref<SceneObject> wayPointsRoot;           // its children are the route
    Ref<SceneObject> thisTransform;           // own object, taken on start
    float Stop = 0;                           // arrival distance, world units
    int wayPointIndex = 0;                    // the waypoint being approached
    int speed = 10;                           // units per second

    static void describe(TypeBuilder<WayPoints>& t);
    void onStart() override;
    void onUpdate() override;
};

}  // namespace velmora
