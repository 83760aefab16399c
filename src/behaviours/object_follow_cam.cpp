// The angle copier.
#include "behaviours/object_follow_cam.h"

#include "platform/core/scene_object.h"

namespace velmora {

// Copies local angles, not world ones, so differing parent rotations still show; an empty
// reference changes nothing.
void ObjectFollowCam::onUpdate() {
    if (SceneObject* c = cameraTransform.get()) transform().setLocalEulerAngles(c->transform().localEulerAngles());
}

}  // namespace velmora
