// The frame-step follow camera.
#include "behaviours/smooth_follow_camera.h"

#include "behaviours/follow_step.h"
#include "platform/core/engine.h"

namespace velmora {

// Hands the camera's and the target's transforms, with the tuning values, to followStep once per
// update and leaves the movement to it. This class keeps no state between frames beyond its
// settings.
void SmoothFollowCamera::describe(TypeBuilder<SmoothFollowCamera>& t) {
    t.field("target", &SmoothFollowCamera::target)
        .field("distance", &SmoothFollowCamera::distance)
        .field("height", &SmoothFollowCamera::height)
        .field("heightDamping", &SmoothFollowCamera::heightDamping)
        .field("rotationDamping", &SmoothFollowCamera::rotationDamping);
}

void SmoothFollowCamera::onUpdate() {
    SceneObject* t = target.get();
    if (!t) return;
    // The target is checked first because its transform is dereferenced here.
    followStep(transform(), t->transform(), {distance, height, heightDamping, rotationDamping, {0, 0, 0}},
               engine().time().deltaTime());
}

}  // namespace velmora
