// Sandbox motion demonstrations.
#include "sandbox/sandbox_motion.h"

#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/tween/tween_system.h"

namespace velmora {

// Starts endless tweens on one component's object, while the other counts trigger contacts and
// logs the entries but not the exits.
void SandboxShuttle::describe(TypeBuilder<SandboxShuttle>& t) {
    t.field("offset", &SandboxShuttle::offset).field("seconds", &SandboxShuttle::seconds).field("turnDegrees", &SandboxShuttle::turnDegrees);
}

void SandboxShuttle::onStart() {
    TweenSystem& tw = tweens(engine());
    // The target is fixed from the position at start: from local y 2, the default offset leads to
    // 2.5 and back, one second each way.
    tw.moveLocal(object(), transform().localPosition() + offset, seconds).ease(Ease::InOutQuad).loops(-1, LoopMode::Yoyo);
    // Zero degrees starts no turn tween, and linear easing keeps the turning speed even within a
    // loop.
    if (turnDegrees != 0) tw.turnLocal(object(), kVecUp, turnDegrees, seconds).ease(Ease::Linear).loops(-1, LoopMode::Restart);
}

void SandboxTriggerCounter::describe(TypeBuilder<SandboxTriggerCounter>& t) {
    t.field("enters", &SandboxTriggerCounter::enters).field("exits", &SandboxTriggerCounter::exits);
}

void SandboxTriggerCounter::onTriggerEnter(Collider& other) {
    ++enters;
    engine().log().info("trigger entered by " + other.object().name());
}

void SandboxTriggerCounter::onTriggerExit(Collider&) { ++exits; }

}  // namespace velmora
