// Turns its object towards a fixed target set in the scene, smoothly, every frame. It never
// searches and never gives its target up.
#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/type_registry.h"

namespace velmora {

class SmoothLookAt : public Component {
public:
    Ref<SceneObject> target;

    static void describe(TypeBuilder<SmoothLookAt>& t);
    void onUpdate() override;
};

}  // namespace velmora
