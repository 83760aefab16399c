// A flyer that closes in on the nearest object carrying one of its tags, stops once within
// `range`, searches again when the target gets away, and renews its choice three seconds after
// making it. The target is checked every fifth frame; the approach runs every frame.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/type_registry.h"

namespace velmora {

class FlyAI : public Component {
public:
    std::vector<std::string> attackerTag;  // tags of possible targets
    float range = 100;                     // arrival radius, world units (not greater counts)
    float speed = 5;                       // each frame covers frame time x speed of the way left
    bool moveTowardTarget = false;
    Ref<SceneObject> currentTarget;
    // State, registered so that it can be inspected.
    float dist = 0;          // distance at the last check
    int count = 0;           // frames since start
    bool once = false;       // the current target has been reached
    float timeAIattack = 0;  // game clock (s) at which `currentTarget` was chosen

    static void describe(TypeBuilder<FlyAI>& t);
    void onStart() override;
    void onDisable() override;
    void onUpdate() override;

    void FindNewTarget();
    // Drops the target and searches again.
    void TargetLost();
    // Stops the approach.
    void AttackTarget();

private:
    void checkTarget();
};

}  // namespace velmora
