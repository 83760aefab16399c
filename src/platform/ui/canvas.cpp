// Canvas: scale factor and registration with the UI system.
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/ui/ui_system.h"

namespace velmora {

// Turns the screen size and the reference size into one scale, and adds the canvas to the UI
// system while it is enabled.
void Canvas::describe(TypeBuilder<Canvas>& t) {
    t.field("referenceWidth", &Canvas::referenceWidth)
        .field("referenceHeight", &Canvas::referenceHeight)
        .field("sortOrder", &Canvas::sortOrder)
        .field("matchWidth", &Canvas::matchWidth);
}

float Canvas::scaleFactor() const {
    const Engine& e = engine();
    const float w = static_cast<float>(e.screenWidth());
    const float h = static_cast<float>(e.screenHeight());
    // A bad reference size falls back to the default rather than dividing by zero.
    const float rw = referenceWidth > 0 && std::isfinite(referenceWidth) ? referenceWidth : 720.0f;
    // Each side falls back alone: 0x1000 is taken as 720x1000.
    const float rh = referenceHeight > 0 && std::isfinite(referenceHeight) ? referenceHeight : 1280.0f;
    if (matchWidth) return w / rw;
    // On a 1440x1280 screen with the default reference the ratios are 2 and 1: this gives 1,
    // matchWidth gives 2.
    return std::min(w / rw, h / rh);
}

void Canvas::onEnable() {
    // Written as !(x > 0) so that NaN is caught too; the fields stay as they are.
    if (!(referenceWidth > 0) || !(referenceHeight > 0) || !std::isfinite(referenceWidth) || !std::isfinite(referenceHeight))
        engine().log().warning("Canvas " + object().path() + ": reference size must be positive; using 720x1280");
    if (UiSystem* ui = engine().system<UiSystem>()) ui->addCanvas(*this);
}

void Canvas::onDisable() {
    if (UiSystem* ui = engine().system<UiSystem>()) ui->removeCanvas(*this);
}

}  // namespace velmora
