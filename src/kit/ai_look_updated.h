// A seeker that keeps turning towards the nearest object carrying one of its tags, and chooses
// again three seconds after each choice. Each tag's search starts from the full radius again,
// so an object of a later tag within the radius replaces the choice made for an earlier one.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/type_registry.h"

namespace velmora {

class AILookUpdated : public Component {
public:
    std::vector<std::string> TargetTag{"Enemy"};  // searched in this order
    float Distance = 1000;                         // search radius, world units (strictly nearer)
    Ref<SceneObject> target;                       // the object looked at
    float timeAIattack = 0;                        // game clock (s) at which `target` was chosen

    static void describe(TypeBuilder<AILookUpdated>& t);
    void onUpdate() override;
    void FindNewTarget();
};

}  // namespace velmora
