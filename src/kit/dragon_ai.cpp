// The dragon's decisions and what they do to its agent, animator and flame.
#include "kit/dragon_ai.h"

#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/nav/nav_agent.h"
#include "platform/physics/physics_system.h"
#include "platform/render/particle_system.h"

namespace velmora {

// Splits the dragon's behaviour into pure choices, made by the two free functions, and their
// effects, applied by the two Call methods. onPhysicsStep picks the flying or running method by
// CanFLy; that method updates the agent's destination, then passes its distances to the matching
// function. Animation, speed and flame persist between decisions, so a case that doesn't set one
// of them leaves the earlier value in force.
DragonMove flyingDragonMove(float h, float flyHeight, float landHeight, float remaining, float stopping) {
    if (h > 4) return DragonMove::Fly;  // a fixed bound, whatever FlyHeight says
    // The test above comes first, so with flyHeight 8 a height of 5 still flies; with flyHeight 3
    // a height of 3.5 matches no case.
    if (h < flyHeight && h > landHeight) return DragonMove::Land;
    if (h < landHeight) {
        if (remaining < stopping) return DragonMove::FlameAttack;
        if (remaining > stopping) return DragonMove::Run;
    }
    return DragonMove::None;
}

DragonMove runningDragonMove(float remaining, float stopping) {
    return remaining <= stopping ? DragonMove::BasicAttack : DragonMove::Run;
}

void DragonAI::describe(TypeBuilder<DragonAI>& t) {
    t.field("CanFLy", &DragonAI::CanFLy)
        .field("curTarget", &DragonAI::curTarget)
        .field("anim", &DragonAI::anim)
        .field("agent", &DragonAI::agent)
        .field("Flame", &DragonAI::Flame)
        .field("height", &DragonAI::height)
        .field("FlyHeight", &DragonAI::FlyHeight)
        .field("LandHeight", &DragonAI::LandHeight)
        .field("count", &DragonAI::count)
        .op("FlyingDragonCall", &DragonAI::FlyingDragonCall)
        .op("RunningDragonCall", &DragonAI::RunningDragonCall);
}

void DragonAI::onStart() {
    anim = getComponent<Animator>();
    agent = getComponent<NavAgent>();
    // The flame's object stays inactive until the first flame attack turns it on.
    if (ParticleSystem* f = Flame.get()) f->object().setActive(false);
}

void DragonAI::onPhysicsStep() {
    ++count;
    // The count rises even without a target, so a new target is first acted on at the next
    // multiple of five, not at once.
    if (count % 5 != 0 || !curTarget) return;
    if (CanFLy) FlyingDragonCall();
    else RunningDragonCall();
}

void DragonAI::setFlame(bool on) {
    ParticleSystem* f = Flame.get();
    if (!f) return;
    // The object is activated before play(), so that the effect starts on an active object.
    f->object().setActive(on);
    if (on) f->play();
    else f->stop();
}

// Until "Ground" is first hit, height is infinite by default, and the dragon therefore flies.
void DragonAI::FlyingDragonCall() {
    SceneObject* t = curTarget.get();
    NavAgent* a = agent.get();
    if (!t || !a) return;
    const Vec3 own = transform().position();
    RaycastHit hit;
    // Only "Ground" counts; over anything else the last measurement stands.
    if (physics(engine()).raycast(own, Vec3(0, -1, 0), kMaxRayDistance, kDefaultRaycastLayers, &hit) && hit.object &&
        hit.object->compareTag("Ground"))
        height = glm::distance(hit.point, own);
    a->setDestination(t->transform().position());
    Animator* an = anim.get();
    switch (flyingDragonMove(height, FlyHeight, LandHeight, a->remainingDistance, a->stoppingDistance)) {
        case DragonMove::Fly:
            a->speed = 5;
            if (an) an->play("Fly Forward");
            break;
        // Speed and flame are left alone here, so a dragon coming down from flight keeps its speed
        // of 5 until it runs.
        case DragonMove::Land:
            if (an) an->play("Land");
            break;
        case DragonMove::FlameAttack:
            if (an) an->play("Flame Attack");
            setFlame(true);
            break;
        case DragonMove::Run:
            if (an) an->play("Run");
            a->speed = 7;
            setFlame(false);
            break;
        // None changes nothing, so the last animation, speed and flame carry on.
        default: break;
    }
}

void DragonAI::RunningDragonCall() {
    SceneObject* t = curTarget.get();
    NavAgent* a = agent.get();
    if (!t || !a) return;
    a->setDestination(t->transform().position());
    Animator* an = anim.get();
    // Equal distances attack here, whereas the flying choice does nothing for them.
    if (runningDragonMove(a->remainingDistance, a->stoppingDistance) == DragonMove::BasicAttack) {
        if (an) an->play("Basic Attack");
    } else {
        if (an) an->play("Run");
        a->speed = 7;
    }
}

}  // namespace velmora
