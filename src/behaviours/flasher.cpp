// The flashing effect.
#include "behaviours/flasher.h"

#include "behaviours/interpolation.h"
#include "platform/core/engine.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/canvas_group.h"

namespace velmora {

// Finds up to four kinds of part on its object at start, then drives those present from one shared
// fraction each frame, so they flash in step. A missing part is skipped.
void flasher::describe(TypeBuilder<flasher>& t) {
    t.field("speed", &flasher::speed).field("col1", &flasher::col1).field("col2", &flasher::col2);
}

void flasher::onStart() {
    sprite_ = getComponent<SpriteRenderer>();
    mesh_ = getComponent<MeshRenderer>();
    light_ = getComponent<Light>();
    group_ = getComponent<CanvasGroup>();
}

void flasher::onUpdate() {
    // A full there-and-back takes 2 / speed seconds, so speed 4 gives half a second. At clock 0.3
    // that is 1.2, which folds back to p = 0.8 and a group alpha of 0.88. Speed 0 holds p at 0.
    const float p = interp::pingPong(static_cast<float>(engine().time().time()) * speed, 1.0f);
    if (SpriteRenderer* s = sprite_.get()) s->color = interp::lerp(col1, col2, p);
    if (MeshRenderer* m = mesh_.get()) m->instanceMaterial().color = interp::lerp(interp::kRed, interp::kYellow, p);
    if (Light* l = light_.get()) l->color = interp::lerp(interp::kRed, interp::kYellow, p);
    if (CanvasGroup* g = group_.get()) g->alpha = 0.4f + 0.6f * p;
}

}  // namespace velmora
