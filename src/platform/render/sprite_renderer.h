// Draws a texture as a flat quad in the object's XY plane, facing its -Z (towards a camera that
// looks along +Z), sized by the texture's pixels over pixelsPerUnit and the object's scale.
#pragma once

#include "platform/core/color_target.h"
#include "platform/core/component.h"
#include "platform/core/type_registry.h"
#include "platform/render/texture.h"

namespace velmora {

class SpriteRenderer : public Component, public ColorTarget {
public:
    AssetRef<Texture> sprite;
    Color color;
    bool flipX = false;
    bool flipY = false;
    float pixelsPerUnit = 100;
    int sortingOrder = 0;  // higher draws later among sprites

    static void describe(TypeBuilder<SpriteRenderer>& t);

    // Width and height in local units (0 without a sprite).
    Vec2 size() const;

    Color animatedColor() const override { return color; }
    void setAnimatedColor(const Color& c) override { color = c; }

    void onEnable() override;
    void onDisable() override;

private:
    friend class RenderWorld;
    int renderSlot_ = -1;
};

}  // namespace velmora
