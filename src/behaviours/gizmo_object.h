// A developer marker: a ray along half the object's forward, then a unit cube or a sphere of
// radius GSize in the object's position and rotation scaled by GSize, in colour GColor. It carries
// no game behaviour and is drawn only with the host's debug-draw switch (--debug-draw).
#pragma once

#include "platform/core/component.h"
#include "platform/core/type_registry.h"
#include "platform/render/debug_draw.h"

namespace velmora {

enum class Shape { Cube = 0, Sphare = 1 };

class GizmoObject : public Component, public DebugDrawable {
public:
    Color GColor{1, 1, 1, 1};
    float GSize = 1;
    Shape shape = Shape::Cube;

    static void describe(TypeBuilder<GizmoObject>& t) {
        t.field("GColor", &GizmoObject::GColor).field("GSize", &GizmoObject::GSize).field("shape", &GizmoObject::shape);
    }
    void onEnable() override;
    void onDisable() override;
    void drawDebug(DebugDraw& draw) const override;
};

}  // namespace velmora
