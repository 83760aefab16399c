// The flying enemy's height by distance.
#include "kit/dragon_altitude.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/nav/nav_agent.h"

namespace velmora {

// Steers the height only through the agent's baseOffset: onUpdate measures the flat distance,
// heightFor turns it into a wanted height, and the offset moves towards that by a limited step.
void DragonAltitude::describe(TypeBuilder<DragonAltitude>& t) {
    t.field("target", &DragonAltitude::target)
        .field("cruiseHeight", &DragonAltitude::cruiseHeight)
        .field("cruiseDistance", &DragonAltitude::cruiseDistance)
        .field("groundDistance", &DragonAltitude::groundDistance)
        .field("climbRate", &DragonAltitude::climbRate);
}

float DragonAltitude::heightFor(float d) const {
    const float span = cruiseDistance - groundDistance;
    // Equal or reversed distances leave no ramp to divide by, so the height switches at
    // groundDistance.
    if (!(span > 0)) return d > groundDistance ? cruiseHeight : 0.0f;
    // With the defaults, 12 m gives (12 - 6) / 12 = 0.5, so 4 m.
    return cruiseHeight * std::clamp((d - groundDistance) / span, 0.0f, 1.0f);
}

void DragonAltitude::onUpdate() {
    NavAgent* a = getComponent<NavAgent>();
    SceneObject* t = target.get();
    if (!a || !t) return;
    Vec3 flat = t->transform().position() - transform().position();
    flat.y = 0;
    const float wanted = heightFor(glm::length(flat));
    // A negative rate counts as zero, because std::clamp needs its lower bound not above the
    // upper.
    const float most = std::max(climbRate, 0.0f) * engine().time().deltaTime();
    a->baseOffset += std::clamp(wanted - a->baseOffset, -most, most);
}

}  // namespace velmora
