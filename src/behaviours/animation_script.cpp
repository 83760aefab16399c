// Pickup idle motion.
#include "behaviours/animation_script.h"

#include "behaviours/interpolation.h"
#include "platform/core/engine.h"

namespace velmora {

// Animates an object with three independent motions, applied in each physics step behind one
// master switch. Float and scale each keep a timer that ends a phase and flips a flag. Those
// timers and flags are registered as fields beside the settings, so the running state is exposed
// too.
void AnimationScript::describe(TypeBuilder<AnimationScript>& t) {
    t.field("isAnimated", &AnimationScript::isAnimated)
        .field("isRotating", &AnimationScript::isRotating)
        .field("isFloating", &AnimationScript::isFloating)
        .field("isScaling", &AnimationScript::isScaling)
        .field("rotationAngle", &AnimationScript::rotationAngle)
        .field("rotationSpeed", &AnimationScript::rotationSpeed)
        .field("floatSpeed", &AnimationScript::floatSpeed)
        .field("goingUp", &AnimationScript::goingUp)
        .field("floatRate", &AnimationScript::floatRate)
        .field("floatTimer", &AnimationScript::floatTimer)
        .field("startScale", &AnimationScript::startScale)
        .field("endScale", &AnimationScript::endScale)
        .field("scalingUp", &AnimationScript::scalingUp)
        .field("scaleSpeed", &AnimationScript::scaleSpeed)
        .field("scaleRate", &AnimationScript::scaleRate)
        .field("scaleTimer", &AnimationScript::scaleTimer);
}

void AnimationScript::onPhysicsStep() {
    if (!isAnimated) return;
    const float dt = engine().time().deltaTime();
    Transform& t = transform();
    if (isRotating) t.rotate(rotationAngle * rotationSpeed * dt, Space::Local);
    if (isFloating) {
        floatTimer += dt;
        t.translate({0, floatSpeed, 0}, Space::Local);
        // Only the end of a rising phase turns the speed round, so after the first phase the
        // object spends two phases on each side of its start.
        if (goingUp && floatTimer >= floatRate) {
            goingUp = false;
            floatTimer = 0;
            // With a positive start speed the phases run up, down, down, up, up. goingUp therefore
            // marks alternate phases, not the actual direction.
            floatSpeed = -floatSpeed;
        } else if (!goingUp && floatTimer >= floatRate) {
            goingUp = true;
            floatTimer = 0;
        }
    }
    if (isScaling) {
        scaleTimer += dt;
        // Moves by a share of what remains, so it slows near the target. From 1 towards 2 with
        // scaleSpeed 2 and a 0.02 s step, the share is 0.04 and the first result is 1.04.
        t.setLocalScale(interp::lerp(t.localScale(), scalingUp ? endScale : startScale, scaleSpeed * dt));
        if (scaleTimer >= scaleRate) {
            scaleTimer = 0;
            scalingUp = !scalingUp;
        }
    }
}

}  // namespace velmora
