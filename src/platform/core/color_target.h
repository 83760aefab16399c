// Components whose look has one colour that animations can drive (images, texts, mesh
// renderers' materials, canvas groups through the alpha). The animator sets colour and alpha
// tracks through this interface, so it needs no knowledge of the widgets and renderers.
#pragma once

#include "platform/core/math.h"

namespace velmora {

class ColorTarget {
public:
    virtual ~ColorTarget() = default;
    virtual Color animatedColor() const = 0;
    virtual void setAnimatedColor(const Color& c) = 0;
};

}  // namespace velmora
