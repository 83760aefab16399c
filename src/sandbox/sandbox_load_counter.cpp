// The kept load counter.
#include "sandbox/sandbox_load_counter.h"

#include "platform/core/engine.h"

namespace velmora {

void SandboxLoadCounter::describe(TypeBuilder<SandboxLoadCounter>& t) { t.field("loads", &SandboxLoadCounter::loads); }

void SandboxLoadCounter::onCreate() {
    if (instance && instance != this) {
        engine().destroy(object());
        return;
    }
    instance = this;
    engine().world().keepAcrossLoads(object());
    // Owned by this counter: dropped once it is gone.
    engine().scenes().addLoadedListener(this, [this](Scene&) { ++loads; });
}

void SandboxLoadCounter::onDestroy() {
    if (instance == this) instance = nullptr;
}

}  // namespace velmora
