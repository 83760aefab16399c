// CanvasGroup registration.
#include "platform/ui/canvas_group.h"

namespace velmora {

// Registers the group's alpha and its two flags as fields under their own member names.
void CanvasGroup::describe(TypeBuilder<CanvasGroup>& t) {
    t.field("alpha", &CanvasGroup::alpha)
        .field("interactable", &CanvasGroup::interactable)
        .field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

}  // namespace velmora
