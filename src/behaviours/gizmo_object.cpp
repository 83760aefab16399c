// The ray-and-shape marker: listed with the render world while enabled, asked for its lines only
// when the debug-draw switch is on.
#include "behaviours/gizmo_object.h"

#include "platform/core/engine.h"
#include "platform/render/render_world.h"

namespace velmora {

void GizmoObject::onEnable() {
    if (RenderWorld* w = engine().system<RenderWorld>()) w->addDebugDrawable(*this);
}

void GizmoObject::onDisable() {
    if (RenderWorld* w = engine().system<RenderWorld>()) w->removeDebugDrawable(*this);
}

void GizmoObject::drawDebug(DebugDraw& draw) const {
    const Transform& t = transform();
    draw.ray(t.position(), t.forward() * 0.5f, GColor);
    const Mat4 model = glm::scale(glm::translate(Mat4(1), t.position()) * glm::mat4_cast(t.rotation()), Vec3(GSize));
    if (shape == Shape::Cube) draw.wireCube(model, GColor);
    else draw.wireSphere(model, GSize, GColor);
}

}  // namespace velmora
