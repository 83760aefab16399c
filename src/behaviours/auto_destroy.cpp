// The self-destroying object (timed routine).
#include "behaviours/auto_destroy.h"

#include "platform/core/engine.h"

namespace velmora {

void AutoDestroy::onStart() { startRoutine(DestroyLater()); }

Routine AutoDestroy::DestroyLater() {
    co_await wait::seconds(kDelay);
    engine().destroy(object());
}

}  // namespace velmora
