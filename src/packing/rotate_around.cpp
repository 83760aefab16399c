// The reward orbit.
#include "packing/rotate_around.h"

#include "platform/core/engine.h"

namespace velmora {

// Advances the orbit one frame at a time; a missing target leaves the transform untouched.
void RotateAround::onUpdate() {
    if (!target) return;
    transform().rotateAround(target->transform().position(), kVecUp, 30.0f * engine().time().deltaTime());
}

}  // namespace velmora
