// What the event system calls on a control (button, toggle, slider, event trigger). A control
// is a component that also implements this interface; the event system finds the nearest one
// above the element a pointer hit and delivers press, drag, release and click to it. Anything
// else that picks objects (a ray cast against 3D colliders) can drive a control the same way.
#pragma once

#include "platform/core/math.h"

namespace velmora {

// One pointer's event as a control sees it.
struct PointerData {
    int pointerId = -1;      // -1 is the mouse, otherwise the touch id
    Vec2 position{0, 0};     // screen pixels, origin bottom-left
    Vec2 pressPosition{0, 0};  // where this pointer went down
};

class UiControl {
public:
    virtual ~UiControl() = default;

    // The control's own interactable flag (canvas groups above it are checked separately,
    // see isInteractableControl).
    virtual bool interactableSelf() const { return true; }

    // The pointer went down on this control.
    virtual void pointerPressed(const PointerData&) {}
    // The pointer that pressed this control moved (wherever it is now).
    virtual void pointerDragged(const PointerData&) {}
    // The pointer that pressed this control went up (wherever it is now). Delivered even when
    // the control stopped being interactable meanwhile, so that it can drop its pressed state.
    virtual void pointerReleased(const PointerData&) {}
    // The pointer went up over the same control that it pressed.
    virtual void pointerClicked(const PointerData&) {}
};

}  // namespace velmora
