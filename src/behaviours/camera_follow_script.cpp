// The after-frame follow camera.
#include "behaviours/camera_follow_script.h"

#include "behaviours/follow_step.h"
#include "platform/core/engine.h"

namespace velmora {

// Passes the component's settings and the scaled frame time to the shared followStep, which moves
// and turns the transform. The private fields are listed here too, so the type description reaches
// values that other components cannot.
void CameraFollowScript::describe(TypeBuilder<CameraFollowScript>& t) {
    t.field("target", &CameraFollowScript::target)
        .field("distance", &CameraFollowScript::distance)
        .field("height", &CameraFollowScript::height)
        .field("rotationDamping", &CameraFollowScript::rotationDamping)
        .field("heightDamping", &CameraFollowScript::heightDamping)
        .field("changeAngle", &CameraFollowScript::changeAngle);
}

void CameraFollowScript::onLateUpdate() {
    SceneObject* t = target.get();
    if (!t) return;
    // The braces follow FollowSettings' order, with heightDamping before rotationDamping, the
    // reverse of this class. Both are floats, so a swap would still compile.
    followStep(transform(), t->transform(), {distance, height, heightDamping, rotationDamping, {0, changeAngle, 0}},
               engine().time().deltaTime());
}

}  // namespace velmora
