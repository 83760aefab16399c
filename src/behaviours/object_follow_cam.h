// Every frame, copies the local Euler angles of cameraTransform onto its own object (a billboard
// that turns with the camera).
#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/type_registry.h"

namespace velmora {

class ObjectFollowCam : public Component {
public:
    Ref<SceneObject> cameraTransform;

    static void describe(TypeBuilder<ObjectFollowCam>& t) { t.field("cameraTransform", &ObjectFollowCam::cameraTransform); }
    void onUpdate() override;
};

}  // namespace velmora
