// The on-screen hold button.
#include "kit/touch_button.h"

#include "platform/core/engine.h"

namespace velmora {

// Turns pointer presses on the control into the state of a named input button, with `held`
// recording an open press.
void TouchButton::describe(TypeBuilder<TouchButton>& t) { t.field("button", &TouchButton::button).field("held", &TouchButton::held); }

void TouchButton::pointerPressed(const PointerData&) {
    held = true;
    engine().input().setButton(button, true);
}

void TouchButton::pointerReleased(const PointerData&) {
    held = false;
    engine().input().setButton(button, false);
}

// Ends an open press, so the button does not stay down once the control is gone.
void TouchButton::onDisable() {
    if (held) pointerReleased({});
}

}  // namespace velmora
