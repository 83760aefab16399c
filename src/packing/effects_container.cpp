// Drop effects.
#include "packing/effects_container.h"

#include "platform/core/engine.h"

namespace velmora {

EffectsContainer* EffectsContainer::instance = nullptr;

void EffectsContainer::DroppedFx(const Vec3& position, const Quat& rotation) {
    if (DropedEffect) engine().instantiate(*DropedEffect, position, rotation);
}

}  // namespace velmora
