// A light. The renderer lights the scene with the first enabled directional light (shining
// along its object's forward, +Z) plus the scene environment's ambient colour.
#pragma once

#include "platform/core/component.h"
#include "platform/core/type_registry.h"

namespace velmora {

enum class LightType { Directional };

class Light : public Component {
public:
    LightType type = LightType::Directional;
    Color color{1.0f, 0.96f, 0.9f, 1};
    float intensity = 1.0f;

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
