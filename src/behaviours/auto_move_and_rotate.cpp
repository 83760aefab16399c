// Steady drift and spin.
#include "behaviours/auto_move_and_rotate.h"

#include "platform/core/engine.h"

namespace velmora {

// Moves and turns the object each frame by a per-second amount times the elapsed time, taken from
// the game clock or measured on the real clock.
void AutoMoveAndRotate::describe(TypeBuilder<AutoMoveAndRotate>& t) {
    t.field("moveUnitsPerSecond", &AutoMoveAndRotate::moveUnitsPerSecond)
        .field("rotateDegreesPerSecond", &AutoMoveAndRotate::rotateDegreesPerSecond)
        .field("ignoreTimescale", &AutoMoveAndRotate::ignoreTimescale)
        .field("m_LastRealTime", &AutoMoveAndRotate::m_LastRealTime);
}

// Without this start value, the first real-time step would cover all the time since start-up.
void AutoMoveAndRotate::onStart() { m_LastRealTime = static_cast<float>(engine().time().realtimeSinceStartup()); }

void AutoMoveAndRotate::onUpdate() {
    float dt = engine().time().deltaTime();
    if (ignoreTimescale) {
        const float now = static_cast<float>(engine().time().realtimeSinceStartup());
        dt = now - m_LastRealTime;
        m_LastRealTime = now;
    }
    // At 5 units per second, a 0.02 s frame moves the object 0.1.
    transform().translate(moveUnitsPerSecond.value * dt, moveUnitsPerSecond.space);
    transform().rotate(rotateDegreesPerSecond.value * dt, rotateDegreesPerSecond.space);
}

}  // namespace velmora
