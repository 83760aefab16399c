// The forward probe.
#include "kit/ray_cast.h"

#include "platform/core/engine.h"
#include "platform/physics/physics_system.h"
#include "platform/render/render_world.h"

namespace velmora {

// Casts a ray each frame, keeps only whether it hit, and leaves the drawing to the render world,
// which calls drawDebug on the components registered with it. Enabling and disabling add and
// remove that registration.
void RayCast::describe(TypeBuilder<RayCast>& t) { t.field("Range", &RayCast::Range); }

void RayCast::onEnable() {
    if (RenderWorld* w = engine().system<RenderWorld>()) w->addDebugDrawable(*this);
}

// Must mirror onEnable, because the render world was handed this very object. Without a render
// world both do nothing.
void RayCast::onDisable() {
    if (RenderWorld* w = engine().system<RenderWorld>()) w->removeDebugDrawable(*this);
}

void RayCast::onUpdate() {
    const Transform& own = transform();
    lastHit_ = physics(engine()).raycast(own.position(), own.forward(), Range);
}

void RayCast::drawDebug(DebugDraw& draw) const {
    const Transform& own = transform();
    draw.ray(own.position(), own.forward() * Range, lastHit_ ? Color{1, 0, 0, 1} : Color{1, 1, 1, 1});
}

}  // namespace velmora
