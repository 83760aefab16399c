// One step of a follow camera that trails a target from behind and above: the camera's yaw and
// height ease toward the target's (by damping × dt, clamped), it sits `distance` behind the
// target at that yaw, and it looks at the target's position plus `lookOffset`.
#pragma once

#include "platform/core/math.h"

namespace velmora {

class Transform;

struct FollowSettings {
    float distance = 10;
    float height = 5;
    float heightDamping = 3;
    float rotationDamping = 3;
    Vec3 lookOffset{0, 0, 0};
};

void followStep(Transform& self, const Transform& target, const FollowSettings& s, float dt);

}  // namespace velmora
