// A light. The renderer lights the scene with the strongest enabled directional light (shining
// along its object's forward, +Z), the scene environment's ambient colour, and up to
// RenderWorld::kMaxPointLights enabled point lights (fading out to nothing at `range`). A light
// is on while it is enabled on an active object; its colour is read every frame.
#pragma once

#include "platform/core/component.h"
#include "platform/core/type_registry.h"

namespace velmora {

enum class LightType { Directional, Point };

class Light : public Component {
public:
    LightType type = LightType::Directional;
    Color color{1.0f, 0.96f, 0.9f, 1};
    float intensity = 1.0f;
    float range = 10.0f;  // world units a point light reaches

    static void describe(TypeBuilder<Light>& t);

    // The direction the light travels, unit length, in world space.
    Vec3 direction() const;

    void onEnable() override;
    void onDisable() override;

private:
    friend class RenderWorld;
    int renderSlot_ = -1;
};

}  // namespace velmora
