// The on-screen stick.
#include "kit/touch_stick.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/ui/ui_layout.h"

namespace velmora {

// Turns the finger's position into two input axes and a knob offset. Pressing and dragging both go
// through follow, while release and disabling go through letGo, which undoes everything follow
// set.
void TouchStick::describe(TypeBuilder<TouchStick>& t) {
    t.field("knob", &TouchStick::knob).field("reach", &TouchStick::reach).field("value", &TouchStick::value);
}

void TouchStick::pointerPressed(const PointerData& p) {
    held_ = true;
    follow(p.position);
}

void TouchStick::pointerDragged(const PointerData& p) {
    if (held_) follow(p.position);
}

void TouchStick::pointerReleased(const PointerData&) { letGo(); }

void TouchStick::onDisable() {
    // Clears the axes only if this stick is being held.
    if (held_) letGo();
}

void TouchStick::follow(const Vec2& screen) {
    const auto frame = uiFrameOf(object());
    if (!frame) return;
    // The floor of 0.05 keeps the divisor above zero when reach is 0 or negative. A rect without
    // size is caught by the next test.
    const Vec2 half = frame->rect.size() * 0.5f * std::max(reach, 0.05f);
    if (half.x <= 0 || half.y <= 0) return;
    // With a half size of 100 and reach 1, a finger 50 to the right of the centre gives 0.5.
    Vec2 v = (screen - frame->rect.center()) / half;
    // Limits the tilt to a circle: a corner at (1, 1) becomes about (0.71, 0.71), so diagonals are
    // no stronger than straight tilts.
    if (glm::length(v) > 1) v = glm::normalize(v);
    value = v;
    Input& in = engine().input();
    in.setAxis("Horizontal", v.x);
    in.setAxis("Vertical", v.y);
    // The knob's local position is in reference pixels: undo the canvas scale.
    if (SceneObject* k = knob.get())
        k->transform().setLocalPosition(Vec3(v.x * half.x / frame->scale.x, v.y * half.y / frame->scale.y, 0));
}

void TouchStick::letGo() {
    held_ = false;
    value = Vec2(0);
    Input& in = engine().input();
    in.clearAxis("Horizontal");
    in.clearAxis("Vertical");
    if (SceneObject* k = knob.get()) k->transform().setLocalPosition(Vec3(0));
}

}  // namespace velmora
