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
    // The listener outlives this component (the scene manager keeps listeners for good), so it
    // holds a handle and does nothing once the counter is gone.
    engine().scenes().addLoadedListener([self = Ref<SandboxLoadCounter>(this)](Scene&) {
        if (SandboxLoadCounter* c = self.get()) ++c->loads;
    });
}

void SandboxLoadCounter::onDestroy() {
    if (instance == this) instance = nullptr;
}

}  // namespace velmora
