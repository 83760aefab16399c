// The sphere marker: listed with the render world while enabled, asked for its lines only when
// the debug-draw switch is on.
#include "behaviours/draw_gizmos.h"

#include "platform/core/engine.h"
#include "platform/render/render_world.h"

namespace velmora {

void DrawGizmos::onEnable() {
    if (RenderWorld* w = engine().system<RenderWorld>()) w->addDebugDrawable(*this);
}

void DrawGizmos::onDisable() {
    if (RenderWorld* w = engine().system<RenderWorld>()) w->removeDebugDrawable(*this);
}

void DrawGizmos::drawDebug(DebugDraw& draw) const { draw.wireSphere(transform().position(), Radius, Clr); }

}  // namespace velmora
