// The fixed-target look-at.
#include "kit/smooth_look_at.h"

#include "platform/core/engine.h"

namespace velmora {

// Turns the object by a share of the remaining angle each frame, quickly at first and then more
// gently.
void SmoothLookAt::describe(TypeBuilder<SmoothLookAt>& t) { t.field("target", &SmoothLookAt::target); }

void SmoothLookAt::onUpdate() {
    SceneObject* t = target.get();
    if (!t) return;
    Transform& own = transform();
    const Quat facing = lookRotation(t->transform().position() - own.position());
    // A frame of 0.02 s takes a fifth of the remaining turn.
    own.setRotation(lerpRotation(own.rotation(), facing, engine().time().deltaTime() * 10.0f));
}

}  // namespace velmora
