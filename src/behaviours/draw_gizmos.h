// A developer marker: a wire sphere of radius Radius in colour Clr at the object's position. It
// carries no game behaviour and is drawn only with the host's debug-draw switch (--debug-draw).
#pragma once

#include "platform/core/component.h"
#include "platform/core/type_registry.h"
#include "platform/render/debug_draw.h"

namespace velmora {

class DrawGizmos : public Component, public DebugDrawable {
public:
    Color Clr{1, 1, 1, 1};
    float Radius = 0;

    static void describe(TypeBuilder<DrawGizmos>& t) { t.field("Clr", &DrawGizmos::Clr).field("Radius", &DrawGizmos::Radius); }
    void onEnable() override;
    void onDisable() override;
    void drawDebug(DebugDraw& draw) const override;
};

}  // namespace velmora
