// What images and texts share: a colour (animatable through ColorTarget) and whether the
// element catches pointer events (raycastTarget). Hit tests and the draw visitor work on this.
#pragma once

#include "platform/core/color_target.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace velmora {

class UiDrawable : public Component, public ColorTarget {
public:
    Color color;
    bool raycastTarget = true;

    Color animatedColor() const override { return color; }
    void setAnimatedColor(const Color& c) override { color = c; }
};

}  // namespace velmora
