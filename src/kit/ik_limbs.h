// Shows the animator's limb goals on a rig without a skeleton: in the inverse-kinematics pass,
// after the components that set the goals, each limb object is moved towards its goal's
// position and turned towards its rotation by the goal's weights.
#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/type_registry.h"

namespace velmora {

class IKLimbs : public Component {
public:
    Ref<SceneObject> leftHand, rightHand, leftFoot, rightFoot;

    static void describe(TypeBuilder<IKLimbs>& t);
    void onIK(int layer) override;
};

}  // namespace velmora
