// Limb objects placed at the animator's goals.
#include "kit/ik_limbs.h"

#include "platform/anim/animator.h"

namespace velmora {

// Reads the goal states back from the animator on its own object and moves the four limb objects
// accordingly. It depends on the goals having been set earlier in the same pass, as IKControl
// does.
void IKLimbs::describe(TypeBuilder<IKLimbs>& t) {
    t.field("leftHand", &IKLimbs::leftHand)
        .field("rightHand", &IKLimbs::rightHand)
        .field("leftFoot", &IKLimbs::leftFoot)
        .field("rightFoot", &IKLimbs::rightFoot);
}

void IKLimbs::onIK(int) {
    Animator* a = getComponent<Animator>();
    if (!a) return;
    const std::pair<const Ref<SceneObject>*, IKGoal> limbs[] = {
        {&leftHand, IKGoal::LeftHand}, {&rightHand, IKGoal::RightHand}, {&leftFoot, IKGoal::LeftFoot}, {&rightFoot, IKGoal::RightFoot}};
    for (const auto& [limb, goal] : limbs) {
        SceneObject* o = limb->get();
        if (!o) continue;
        const IKGoalState& g = a->ikGoal(goal);
        Transform& t = o->transform();
        // The blend starts from where the limb is now: weight 1 lands on the goal, 0.25 covers a
        // quarter of the gap. At weight 0 the limb is left alone.
        if (g.positionWeight > 0) t.setPosition(glm::mix(t.position(), g.position, g.positionWeight));
        if (g.rotationWeight > 0) t.setRotation(lerpRotation(t.rotation(), g.rotation, g.rotationWeight));
    }
}

}  // namespace velmora
