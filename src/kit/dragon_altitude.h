// Gives a flying enemy its height: the base offset of its navigation agent follows the flat
// distance to a target, `cruiseHeight` from `cruiseDistance` on, falling to the ground at
// `groundDistance`, changed at most `climbRate` metres per second. A flying dragon with it
// flies in high, comes down to land as it closes in, and rises again when the target gets away.
#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/type_registry.h"

namespace velmora {

class NavAgent;

class DragonAltitude : public Component {
public:
    Ref<SceneObject> target;
    float cruiseHeight = 8;     // metres above the mesh
    float cruiseDistance = 18;  // flat metres to the target from which it cruises
    float groundDistance = 6;   // flat metres at which it is down on the ground
    float climbRate = 2.5f;     // metres per second, up or down

    static void describe(TypeBuilder<DragonAltitude>& t);
    void onUpdate() override;
    // The height wanted at flat distance `d`.
    float heightFor(float d) const;
};

}  // namespace velmora
