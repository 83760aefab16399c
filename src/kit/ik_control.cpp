// The limb goals of the walking character.
#include "kit/ik_control.h"

#include "platform/anim/animator.h"

namespace velmora {

// Writes the weights and targets of the four limb goals during the inverse-kinematics pass.
// onCreate stores the animator found on `player`, and onIK writes to that stored one as long as
// the player's present animator exists and is enabled. IKPoints supplies the places to hold, and
// ikActive decides whether they are applied.
void IKPointsClass::describe(TypeBuilder<IKPointsClass>& t) {
    t.field("rightHand", &IKPointsClass::rightHand)
        .field("leftHand", &IKPointsClass::leftHand)
        .field("rightFoot", &IKPointsClass::rightFoot)
        .field("leftFoot", &IKPointsClass::leftFoot);
}

void IKControl::describe(TypeBuilder<IKControl>& t) {
    t.field("animator", &IKControl::animator)
        .field("ikActive", &IKControl::ikActive)
        .field("IKPoints", &IKControl::IKPoints)
        .field("player", &IKControl::player);
}

// Without a player the animator reference stays as the scene set it, but onIK will then do
// nothing, since it needs the player too.
void IKControl::onCreate() {
    if (SceneObject* p = player.get()) animator = p->getComponent<Animator>();
}

void IKControl::onIK(int) {
    SceneObject* p = player.get();
    Animator* a = animator.get();
    Animator* onPlayer = p ? p->getComponent<Animator>() : nullptr;
    if (!a || !onPlayer || !onPlayer->enabled()) return;
    if (!ikActive) {
        a->setIKPositionWeight(IKGoal::RightHand, 0);
        a->setIKRotationWeight(IKGoal::RightHand, 0);
        return;
    }
    // IKLimbs blends by these weights, so 1 puts a limb object exactly on its goal.
    for (IKGoal g : {IKGoal::RightHand, IKGoal::LeftHand, IKGoal::RightFoot, IKGoal::LeftFoot}) {
        a->setIKPositionWeight(g, 1);
        a->setIKRotationWeight(g, 1);
    }
    // Holds pointers to the IKPoints members, so the pairing of point and goal stands in one place
    // and no reference is copied.
    const std::pair<const Ref<SceneObject>*, IKGoal> order[] = {{&IKPoints.leftHand, IKGoal::LeftHand},
                                                                {&IKPoints.rightHand, IKGoal::RightHand},
                                                                {&IKPoints.rightFoot, IKGoal::RightFoot},
                                                                {&IKPoints.leftFoot, IKGoal::LeftFoot}};
    // Positions and rotations are read afresh on each pass, so a limb follows a point that moves.
    // An empty point sets no goal.
    for (const auto& [point, goal] : order)
        if (SceneObject* o = point->get()) {
            a->setIKPosition(goal, o->transform().position());
            a->setIKRotation(goal, o->transform().rotation());
        }
}

}  // namespace velmora
