// The flying seeker.
#include "kit/fly_ai.h"

#include <limits>

#include "platform/core/engine.h"

namespace velmora {

// Runs a cycle of search, approach and arrival, held in currentTarget, moveTowardTarget and once.
// checkTarget makes the decisions on every fifth frame, while onUpdate moves the object only when
// the approach flag is set and the target still resolves. TargetLost raises that flag, so a flyer
// that starts without a target first sets off after the check on frame five.
void FlyAI::describe(TypeBuilder<FlyAI>& t) {
    t.field("attackerTag", &FlyAI::attackerTag)
        .field("range", &FlyAI::range)
        .field("speed", &FlyAI::speed)
        .field("moveTowardTarget", &FlyAI::moveTowardTarget)
        .field("currentTarget", &FlyAI::currentTarget)
        .field("dist", &FlyAI::dist)
        .field("count", &FlyAI::count)
        .field("once", &FlyAI::once)
        .field("timeAIattack", &FlyAI::timeAIattack)
        .op("FindNewTarget", &FlyAI::FindNewTarget)
        .op("TargetLost", &FlyAI::TargetLost)
        .op("AttackTarget", &FlyAI::AttackTarget);
}

void FlyAI::onStart() {
    count = 0;
    once = false;
    moveTowardTarget = false;
}

void FlyAI::onDisable() { currentTarget.reset(); }

void FlyAI::onUpdate() {
    ++count;
    if (count % 5 == 0) checkTarget();
    SceneObject* t = currentTarget.get();
    if (!moveTowardTarget || !t) return;
    const float dt = engine().time().deltaTime();
    Transform& own = transform();
    const Vec3 to = t->transform().position();
    // Covers a share of the remaining way, so the flight slows as it gets nearer: at speed 5 a
    // frame of 0.02 s covers a tenth. The clamp keeps a long frame from carrying it past the
    // target.
    own.setPosition(glm::mix(own.position(), to, std::clamp(dt * speed, 0.0f, 1.0f)));
    Vec3 level = to - own.position();
    level.y = 0;
    // Straight above or below the target there is no heading to turn to.
    if (glm::length(level) > 1e-6f) own.setRotation(slerpRotation(own.rotation(), lookRotation(level), dt * 0.5f));
}

void FlyAI::checkTarget() {
    if (SceneObject* t = currentTarget.get()) {
        dist = glm::distance(t->transform().position(), transform().position());
        // A target that is out of range but was never reached matches neither branch, so the
        // approach simply goes on.
        if (dist > range && once) {
            TargetLost();
        } else if (dist <= range && !once) {
            once = true;
            moveTowardTarget = false;
        }
        // The three seconds run from the choice, not from the arrival. Only the reference is
        // cleared here; the next check, five frames later, finds it empty and searches, and may
        // pick the same object again.
        if (engine().time().time() > timeAIattack + 3.0) currentTarget.reset();
        return;
    }
    TargetLost();
}

// Raises the approach flag even when the search finds nothing. onUpdate then stays still for want
// of a target, and the next check searches again.
void FlyAI::TargetLost() {
    currentTarget.reset();
    moveTowardTarget = true;
    FindNewTarget();
    once = false;
}

void FlyAI::AttackTarget() { moveTowardTarget = false; }

void FlyAI::FindNewTarget() {
    currentTarget.reset();
    const Vec3 own = transform().position();
    // Infinity lets the first candidate win, and the strict comparison keeps the earlier one on a
    // tie. Squared distances give the same order without a square root.
    float best = std::numeric_limits<float>::infinity();
    for (const std::string& tag : attackerTag)
        for (SceneObject* o : engine().world().findAllWithTag(tag)) {
            const Vec3 d = o->transform().position() - own;
            const float squared = glm::dot(d, d);
            if (best > squared) {
                currentTarget = o;
                timeAIattack = static_cast<float>(engine().time().time());
                best = squared;
            }
        }
}

}  // namespace velmora
