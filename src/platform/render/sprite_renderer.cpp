// Sprite renderers.
#include "platform/render/sprite_renderer.h"

#include "platform/core/engine.h"
#include "platform/render/render_world.h"

namespace velmora {

// Names the sprite's settings for the type registry, derives its size from its texture, and keeps
// it in the RenderWorld while enabled.
void SpriteRenderer::describe(TypeBuilder<SpriteRenderer>& t) {
    t.field("sprite", &SpriteRenderer::sprite)
        .field("color", &SpriteRenderer::color)
        .field("flipX", &SpriteRenderer::flipX)
        .field("flipY", &SpriteRenderer::flipY)
        .field("pixelsPerUnit", &SpriteRenderer::pixelsPerUnit)
        .field("sortingOrder", &SpriteRenderer::sortingOrder);
}

Vec2 SpriteRenderer::size() const {
    // Also guards the division below. A 200x100 texture at 100 pixels per unit gives 2 by 1,
    // before the object's scale.
    if (!sprite || pixelsPerUnit <= 0) return {0, 0};
    return Vec2(sprite->width(), sprite->height()) / pixelsPerUnit;
}

void SpriteRenderer::onEnable() {
    if (auto* w = engine().system<RenderWorld>()) w->add(*this);
}

void SpriteRenderer::onDisable() {
    if (auto* w = engine().system<RenderWorld>()) w->remove(*this);
}

}  // namespace velmora
