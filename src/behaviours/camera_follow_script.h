// A follow camera, after every frame's updates (scaled frame time): trails `target` as
// SmoothFollowCamera does, and looks at a point `changeAngle` above the target. Without a target
// it stays where it is.
#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/type_registry.h"

namespace velmora {

class CameraFollowScript : public Component {
public:
    float changeAngle = 0;  // height of the look-at point above the target

    static void describe(TypeBuilder<CameraFollowScript>& t);
    void onLateUpdate() override;

private:
    // Set in the scene, not by other components.
    Ref<SceneObject> target;
    float distance = 10;
    float height = 5;
    float rotationDamping = 0;
    float heightDamping = 0;
};

}  // namespace velmora
