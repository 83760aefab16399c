// A follow camera, every frame (scaled frame time): trails `target` from `distance` behind and
// `height` above, easing its yaw and height, and looks at the target. Without a target it stays
// where it is.
#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/type_registry.h"

namespace velmora {

class SmoothFollowCamera : public Component {
public:
    Ref<SceneObject> target;
    float distance = 15;
    float height = 5;
    float heightDamping = 3;
    float rotationDamping = 3;

    static void describe(TypeBuilder<SmoothFollowCamera>& t);
    void onUpdate() override;
};

}  // namespace velmora
