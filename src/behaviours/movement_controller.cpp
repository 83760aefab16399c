// The sway.
#include "behaviours/movement_controller.h"

#include <cmath>

#include "platform/core/engine.h"

namespace velmora {

// Records the starting position at creation, then rebuilds the whole position from it every frame,
// so offsets never add up.
void MovementController::describe(TypeBuilder<MovementController>& t) {
    t.field("moveX", &MovementController::moveX)
        .field("moveY", &MovementController::moveY)
        .field("moveZ", &MovementController::moveZ)
        .field("speed", &MovementController::speed)
        .field("amplitude", &MovementController::amplitude)
        .field("counter", &MovementController::counter)
        .field("initialOffsets", &MovementController::initialOffsets);
}

void MovementController::onCreate() {
    initialOffsets = transform().position();
    counter = 0;
}

void MovementController::onUpdate() {
    // The phase is accumulated, so a change of speed alters the pace without a jump. At 1.2 a full
    // sway takes about 5.24 s.
    counter += engine().time().deltaTime() * speed;
    const float s = std::sin(counter);
    // Axes that are not chosen are also written back to the start, overriding other movement of
    // the object.
    Vec3 p = initialOffsets;
    if (moveX) p.x += amplitude.x * s;
    if (moveY) p.y += amplitude.y * s;
    if (moveZ) p.z += amplitude.z * s;
    transform().setPosition(p);
}

}  // namespace velmora
