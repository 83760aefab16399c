// A sway about the object's starting point: every frame, on each chosen axis, the world position
// is the start plus amplitude × sin(phase), the phase advancing by speed per scaled second.
#pragma once

#include "platform/core/component.h"
#include "platform/core/type_registry.h"

namespace velmora {

class MovementController : public Component {
public:
    bool moveX = false;
    bool moveY = false;
    bool moveZ = false;
    float speed = 1.2f;           // radians of phase per scaled second
    Vec3 amplitude{1, 1, 1};      // world units

    static void describe(TypeBuilder<MovementController>& t);
    void onCreate() override;
    void onUpdate() override;

private:
    float counter = 0;            // the phase
    Vec3 initialOffsets{0, 0, 0}; // the world position at creation
};

}  // namespace velmora
