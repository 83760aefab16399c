// The two developer markers: listed with the render world while enabled, asked for their lines
// only when the debug-draw switch is on.
#include "platform/core/engine.h"
#include "platform/render/render_world.h"
#include "behaviours/draw_gizmos.h"
#include "behaviours/gizmo_object.h"

namespace velmora {

namespace {
void list(Engine& e, const DebugDrawable& d, bool on) {
    RenderWorld* w = e.system<RenderWorld>();
    if (!w) return;
    if (on) w->addDebugDrawable(d);
    else w->removeDebugDrawable(d);
}
}  // namespace

void DrawGizmos::onEnable() { list(engine(), *this, true); }
void DrawGizmos::onDisable() { list(engine(), *this, false); }
void DrawGizmos::drawDebug(DebugDraw& draw) const { draw.wireSphere(transform().position(), Radius, Clr); }

void GizmoObject::onEnable() { list(engine(), *this, true); }
void GizmoObject::onDisable() { list(engine(), *this, false); }
void GizmoObject::drawDebug(DebugDraw& draw) const {
    const Transform& t = transform();
    draw.ray(t.position(), t.forward() * 0.5f, GColor);
    const Mat4 model = glm::scale(glm::translate(Mat4(1), t.position()) * glm::mat4_cast(t.rotation()), Vec3(GSize));
    if (shape == Shape::Cube) draw.wireCube(model, GColor);
    else draw.wireSphere(model, GSize, GColor);
}

}  // namespace velmora
