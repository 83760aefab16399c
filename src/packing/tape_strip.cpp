// Stretching tape strips.
#include "packing/tape_strip.h"

#include "packing/tape_controller.h"
#include "platform/core/engine.h"

namespace velmora {

void TapeStrip::describe(TypeBuilder<TapeStrip>& t) {
    t.field("controller", &TapeStrip::controller)
        .field("index", &TapeStrip::index)
        .field("width", &TapeStrip::width)
        .field("lift", &TapeStrip::lift);
}

void TapeStrip::onEnable() {
    // Nothing shows until the segment's first advance.
    if (!started_) transform().setLocalScale({0, 0, 0});
}

void TapeStrip::onLateUpdate() {
    TapeController* tape = controller.get();
    if (!tape || !tape->TapeRoll || tape->TapeNum != index) return;
    SceneObject& roll = *tape->TapeRoll;
    const Vec3 rollAt = roll.transform().position() - Vec3(0, lift, 0);
    // The start is kept in the parent's space: the box may still be turning under the seam.
    SceneObject* parent = object().parent();
    auto toWorld = [&](const Vec3& p) { return parent ? parent->transform().transformPoint(p) : p; };
    if (!started_) {
        if (!tape->IsGettingTap || tape->IsGettingTurn) return;
        started_ = true;
        start_ = parent ? parent->transform().inverseTransformPoint(rollAt) : rollAt;
    }
    if (!tape->IsGettingTap || tape->IsGettingTurn) return;
    const Vec3 start = toWorld(start_);
    const Vec3 along = rollAt - start;
    const float length = glm::length(along);
    if (length < 1e-4f) return;
    Transform& t = transform();
    t.setPosition(start + along * 0.5f);
    // Lie flat along the path, the strip's local z along it, its local y the roll's up.
    t.setRotation(glm::quatLookAtLH(along / length, roll.transform().up()));
    const Vec3 parentScale = object().parent() ? object().parent()->transform().lossyScale() : Vec3(1);
    t.setLocalScale(Vec3(width, 0.01f, length) / glm::max(parentScale, Vec3(1e-6f)));
}

}  // namespace velmora
