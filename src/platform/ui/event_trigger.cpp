// EventTrigger registration and release handling.
#include "platform/ui/event_trigger.h"

#include "platform/ui/ui_queries.h"

namespace velmora {

void EventTrigger::describe(TypeBuilder<EventTrigger>& t) {
    t.field("pointerDown", &EventTrigger::pointerDown)
        .field("pointerUp", &EventTrigger::pointerUp)
        .field("drag", &EventTrigger::drag)
        .field("pointerClick", &EventTrigger::pointerClick);
}

// Releases reach every pressed control for its bookkeeping; the binding only fires while the
// trigger can still be operated.
void EventTrigger::pointerReleased(const PointerData&) {
    if (isInteractableControl(*this)) pointerUp.invoke();
}

}  // namespace velmora
