// The ceiling crane's keeper.
#include "kit/ceiling_crane_controller.h"

#include <algorithm>

namespace velmora {

// Keeps the crane's pose in six number fields and writes it to the rail and the magnet every
// frame. onStart fills the fields from the scene, and onUpdate limits the two x values before
// applying them. To move a part, change its fields: a local position set directly on its transform
// is overwritten at the next update.
CeilingCraneController* CeilingCraneController::instance = nullptr;

void CeilingCraneController::describe(TypeBuilder<CeilingCraneController>& t) {
    t.field("SlidingRail", &CeilingCraneController::SlidingRail)
        .field("Magent", &CeilingCraneController::Magent)
        .field("xMinLimit_SlidingRail", &CeilingCraneController::xMinLimit_SlidingRail)
        .field("xMaxLimit_SlidingRail", &CeilingCraneController::xMaxLimit_SlidingRail)
        .field("xMinLimit_Magent", &CeilingCraneController::xMinLimit_Magent)
        .field("xMaxLimit_Magent", &CeilingCraneController::xMaxLimit_Magent)
        .field("xOfMagent", &CeilingCraneController::xOfMagent)
        .field("yOfMagent", &CeilingCraneController::yOfMagent)
        .field("zOfMagent", &CeilingCraneController::zOfMagent)
        .field("xOfSlidingRail", &CeilingCraneController::xOfSlidingRail)
        .field("yOfSlidingRail", &CeilingCraneController::yOfSlidingRail)
        .field("zOfSlidingRail", &CeilingCraneController::zOfSlidingRail);
}

void CeilingCraneController::onStart() {
    instance = this;
    // A part that is not set leaves its fields at the values they already had.
    if (SceneObject* m = Magent.get()) {
        const Vec3 p = m->transform().localPosition();
        xOfMagent = p.x, yOfMagent = p.y, zOfMagent = p.z;
    }
    if (SceneObject* r = SlidingRail.get()) {
        const Vec3 p = r->transform().localPosition();
        xOfSlidingRail = p.x, yOfSlidingRail = p.y, zOfSlidingRail = p.z;
    }
}

void CeilingCraneController::onDestroy() {
    // A controller started later may have taken over `instance`; the check keeps this one's end
    // from clearing that pointer.
    if (instance == this) instance = nullptr;
}

void CeilingCraneController::onUpdate() {
    xOfMagent = ClampAngle(xOfMagent, xMinLimit_Magent, xMaxLimit_Magent);
    if (SceneObject* m = Magent.get()) m->transform().setLocalPosition(Vec3(xOfMagent, yOfMagent, zOfMagent));
    xOfSlidingRail = ClampAngle(xOfSlidingRail, xMinLimit_SlidingRail, xMaxLimit_SlidingRail);
    if (SceneObject* r = SlidingRail.get()) r->transform().setLocalPosition(Vec3(xOfSlidingRail, yOfSlidingRail, zOfSlidingRail));
}

// With limits -20 and 80, 400 wraps to 40 and stays, while 100 does not wrap and is cut to 80. The
// wrap happens once, so -730 becomes -370 and ends at -20. If min is above max, the result is max.
float CeilingCraneController::ClampAngle(float value, float min, float max) {
    if (value < -360) value += 360;
    if (value > 360) value -= 360;
    // Not std::clamp: limits set the wrong way round in a scene must not be undefined behaviour.
    return std::min(std::max(value, min), max);
}

}  // namespace velmora
