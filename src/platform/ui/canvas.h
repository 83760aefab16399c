// The root of a UI tree. Its rect is the whole screen; a reference size (720x1280 reference
// pixels) is scaled to the screen so that layouts written for a phone fit any screen. Canvases
// with a higher sortOrder draw on top and get pointer events first.
#pragma once

#include "platform/core/component.h"
#include "platform/core/type_registry.h"

namespace velmora {

class Canvas : public Component {
public:
    float referenceWidth = 720;
    float referenceHeight = 1280;
    int sortOrder = 0;
    // false: scale = min(screenW / referenceWidth, screenH / referenceHeight), the whole
    // reference area stays visible. true: scale = screenW / referenceWidth, the width always fills.
    bool matchWidth = false;

    static void describe(TypeBuilder<Canvas>& t);

    // Screen pixels per reference pixel for the current screen size.
    float scaleFactor() const;

    void onEnable() override;
    void onDisable() override;
};

}  // namespace velmora
