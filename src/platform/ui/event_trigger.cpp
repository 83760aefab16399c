// EventTrigger registration and release handling.
#include "platform/ui/event_trigger.h"


namespace velmora {

void EventTrigger::describe(TypeBuilder<EventTrigger>& t) {
    t.field("pointerDown", &EventTrigger::pointerDown)
        .field("pointerUp", &EventTrigger::pointerUp)
        .field("drag", &EventTrigger::drag)
        .field("pointerClick", &EventTrigger::pointerClick);
}

// Every press gets its release, also when the trigger was hidden or covered meanwhile: a
// control bound to hold-and-release (the tape button) must see the finger go up.
void EventTrigger::pointerReleased(const PointerData&) { pointerUp.invoke(); }

}  // namespace velmora
