// A ceiling crane's keeper: holds the sliding rail and the magnet at their starting local
// positions, with the x of each limited to its range, putting them back every frame.
#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/type_registry.h"

namespace velmora {

class CeilingCraneController : public Component {
public:
    static CeilingCraneController* instance;

    Ref<SceneObject> SlidingRail;
    Ref<SceneObject> Magent;
    float xMinLimit_SlidingRail = -2, xMaxLimit_SlidingRail = 2;
    float xMinLimit_Magent = -20, xMaxLimit_Magent = 80;
    float xOfMagent = 0, yOfMagent = 0, zOfMagent = 0;
    float xOfSlidingRail = 0, yOfSlidingRail = 0, zOfSlidingRail = 0;

    static void describe(TypeBuilder<CeilingCraneController>& t);
    void onStart() override;
    void onUpdate() override;
    void onDestroy() override;

    // `value` wrapped by at most one turn (below -360 gains 360, then above 360 loses 360), then
    // clamped to [min, max].
    static float ClampAngle(float value, float min, float max);
};

}  // namespace velmora
