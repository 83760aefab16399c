// The colour fade.
#include "behaviours/color_blinker.h"

#include <utility>

#include "behaviours/interpolation.h"
#include "platform/core/engine.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sprite_renderer.h"

namespace velmora {

// Each update turns the time since the last change into a fraction and writes the blended colour
// to the renderer. When a fade ends the two end colours are swapped, so the same code runs the way
// back. onStart copies Color1 and Color2 into the working pair, so later changes to them have no
// effect.
void ColorBlinker::describe(TypeBuilder<ColorBlinker>& t) {
    t.field("FadeDuration", &ColorBlinker::FadeDuration)
        .field("Color1", &ColorBlinker::Color1)
        .field("Color2", &ColorBlinker::Color2)
        .field("startColor", &ColorBlinker::startColor)
        .field("endColor", &ColorBlinker::endColor)
        .field("lastColorChangeTime", &ColorBlinker::lastColorChangeTime);
}

void ColorBlinker::onStart() {
    mesh_ = getComponent<MeshRenderer>();
    if (!mesh_) sprite_ = getComponent<SpriteRenderer>();
    startColor = Color1;
    endColor = Color2;
}

void ColorBlinker::onUpdate() {
    const float clock = static_cast<float>(engine().time().time());
    // A duration of 0 or less switches at once instead of dividing by zero (a NaN colour).
    const float f = FadeDuration > 0 ? interp::clamp01((clock - lastColorChangeTime) / FadeDuration) : 1.0f;
    const Color c = interp::lerp(startColor, endColor, f);
    if (MeshRenderer* m = mesh_.get()) m->instanceMaterial().color = c;
    else if (SpriteRenderer* s = sprite_.get()) s->color = c;
    // clamp01 gives exactly 1 at or past the end, so the equality holds. The next fade is timed
    // from this frame: with a duration of 1, a fade ending at 1.02 is followed by one ending at
    // 2.02 or later.
    if (f == 1.0f) {
        lastColorChangeTime = clock;
        std::swap(startColor, endColor);
    }
}

}  // namespace velmora
