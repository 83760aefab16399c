// The forward probe.
#include "kit/ray_cast.h"

#include "platform/core/engine.h"
#include "platform/physics/physics_system.h"

namespace velmora {

void RayCast::describe(TypeBuilder<RayCast>& t) { t.field("Range", &RayCast::Range); }

void RayCast::onUpdate() {
    const Transform& own = transform();
    lastHit_ = physics(engine()).raycast(own.position(), own.forward(), Range);
}

}  // namespace velmora
