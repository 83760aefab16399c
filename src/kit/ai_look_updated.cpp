// The tag seeker that turns to face its target.
#include "kit/ai_look_updated.h"

#include "platform/core/engine.h"

namespace velmora {

// Alternates between two states held in `target`: with a target it turns towards it, without one
// it searches. timeAIattack links them, since the search stamps it and onUpdate drops the target
// once the stamp is over three seconds old.
void AILookUpdated::describe(TypeBuilder<AILookUpdated>& t) {
    t.field("TargetTag", &AILookUpdated::TargetTag)
        .field("Distance", &AILookUpdated::Distance)
        .field("target", &AILookUpdated::target)
        .field("timeAIattack", &AILookUpdated::timeAIattack)
        .op("FindNewTarget", &AILookUpdated::FindNewTarget);
}

void AILookUpdated::onUpdate() {
    Time& time = engine().time();
    if (SceneObject* t = target.get()) {
        Transform& own = transform();
        const Quat facing = lookRotation(t->transform().position() - own.position());
        // Covers a share of the remaining turn: at 60 frames per second 20/60, about a third per
        // frame.
        own.setRotation(lerpRotation(own.rotation(), facing, time.deltaTime() * 20.0f));
        if (time.time() > timeAIattack + 3.0) target.reset();
        return;
    }
    FindNewTarget();
}

// With nothing in range, target and stamp stay as they are, so onUpdate searches again next frame.
void AILookUpdated::FindNewTarget() {
    const Vec3 own = transform().position();
    const float now = static_cast<float>(engine().time().time());
    for (const std::string& tag : TargetTag) {
        float best = Distance;  // again for every tag
        for (SceneObject* o : engine().world().findAllWithTag(tag)) {
            const float d = glm::distance(o->transform().position(), own);
            if (best > d) {
                target = o;
                timeAIattack = now;
                best = d;
            }
        }
    }
}

}  // namespace velmora
