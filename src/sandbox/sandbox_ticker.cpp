// The ticking routine.
#include "sandbox/sandbox_ticker.h"

#include "platform/core/engine.h"

namespace velmora {

void SandboxTicker::describe(TypeBuilder<SandboxTicker>& t) {
    t.field("interval", &SandboxTicker::interval).field("ticks", &SandboxTicker::ticks);
}

void SandboxTicker::onEnable() { startRoutine(tickEvery()); }

Routine SandboxTicker::tickEvery() {
    // A zero or negative interval would tick every frame; a frame is the shortest wait.
    for (;;) {
        if (interval > 0) co_await wait::seconds(interval);
        else co_await wait::nextFrame();
        ++ticks;
        engine().log().info("tick " + std::to_string(ticks));
    }
}

}  // namespace velmora
