// Pins the character's hands and feet to targets by the animator's inverse-kinematics goals,
// while `ikActive` is set; with it clear, only the right hand's weights are dropped to 0.
#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/type_registry.h"

namespace velmora {

class Animator;

// The four limb targets; each may be left empty.
struct IKPointsClass {
    Ref<SceneObject> rightHand;
    Ref<SceneObject> leftHand;
    Ref<SceneObject> rightFoot;
    Ref<SceneObject> leftFoot;
    static void describe(TypeBuilder<IKPointsClass>& t);
};

class IKControl : public Component {
public:
    Ref<Animator> animator;  // the animator of `player`, taken on creation
    bool ikActive = false;
    IKPointsClass IKPoints;
    Ref<SceneObject> player;  // the character

    static void describe(TypeBuilder<IKControl>& t);
    void onCreate() override;
    void onIK(int layer) override;
};

}  // namespace velmora
