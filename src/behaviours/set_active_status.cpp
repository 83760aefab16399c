// The delayed switch.
#include "behaviours/set_active_status.h"

#include "platform/core/scene_object.h"

namespace velmora {

// Starts one routine from the start hook, which waits and then reads the two flags, so a flag
// changed during the wait still counts, whereas Delay is taken when the wait begins.
void SetActiveStatus::describe(TypeBuilder<SetActiveStatus>& t) {
    t.field("SetActiveTrue", &SetActiveStatus::SetActiveTrue)
        .field("SetActiveFalse", &SetActiveStatus::SetActiveFalse)
        .field("Delay", &SetActiveStatus::Delay);
}

void SetActiveStatus::onStart() { startRoutine(OnStatusUpdate()); }

Routine SetActiveStatus::OnStatusUpdate() {
    co_await wait::seconds(Delay);
    if (SetActiveTrue) object().setActive(true);
    else if (SetActiveFalse) object().setActive(false);
}

}  // namespace velmora
