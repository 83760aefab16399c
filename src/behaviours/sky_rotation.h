// A turning sky: every physics step adds offsetSpeed × the step's length to x and sets the scene
// sky material's "_Rotation" (degrees) to it. The sky material is the scene environment's, shared
// by whatever else names it.
#pragma once

#include "platform/core/component.h"
#include "platform/core/type_registry.h"

namespace velmora {

class SkyRotation : public Component {
public:
    float x = 0;            // the sky's rotation, degrees
    float offsetSpeed = 0;  // degrees per scaled second

    static void describe(TypeBuilder<SkyRotation>& t) {
        t.field("x", &SkyRotation::x).field("offsetSpeed", &SkyRotation::offsetSpeed);
    }
    void onPhysicsStep() override;
};

}  // namespace velmora
