// The reward orbit of the main camera: while enabled, circles the vertical world axis through
// the target's position at 30 degrees per second of scaled time, turning the camera with it.
#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/type_registry.h"

namespace velmora {

class RotateAround : public Component {
public:
    Ref<SceneObject> target;
    static void describe(TypeBuilder<RotateAround>& t) { t.field("target", &RotateAround::target); }
    void onUpdate() override;
};

}  // namespace velmora
