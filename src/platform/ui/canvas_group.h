// Settings for a whole subtree of UI: its alpha multiplies into everything below, a
// non-interactable group disables every control below it, and a group that does not block
// raycasts makes its subtree invisible to pointer hit tests. Groups nest by multiplying alpha and
// and-ing the two flags. The alpha is the group's animatable colour.
#pragma once

#include "platform/core/color_target.h"
#include "platform/core/component.h"
#include "platform/core/type_registry.h"

namespace velmora {

class CanvasGroup : public Component, public ColorTarget {
public:
    float alpha = 1;  // 0..1
    bool interactable = true;
    bool blocksRaycasts = true;

    static void describe(TypeBuilder<CanvasGroup>& t);

    Color animatedColor() const override { return {1, 1, 1, alpha}; }
    void setAnimatedColor(const Color& c) override { alpha = c.a; }
};

}  // namespace velmora
