// Raw pointer events as event bindings: pointerDown, pointerUp (to the element that was pressed,
// wherever the pointer is), drag (each move while pressed) and pointerClick (up over the same
// element). Works on a UI element, or on a 3D object with a collider once a scene picker is set
// on the UI system (UiSystem::setScenePicker).
#pragma once

#include "platform/core/event_list.h"
#include "platform/core/type_registry.h"
#include "platform/ui/ui_control.h"

namespace velmora {

class EventTrigger : public Component, public UiControl {
public:
    EventList pointerDown;
    EventList pointerUp;
    EventList drag;
    EventList pointerClick;

    static void describe(TypeBuilder<EventTrigger>& t);

    void pointerPressed(const PointerData&) override { pointerDown.invoke(); }
    void pointerDragged(const PointerData&) override { drag.invoke(); }
    void pointerReleased(const PointerData&) override;
    void pointerClicked(const PointerData&) override { pointerClick.invoke(); }
};

}  // namespace velmora
