// The follow camera's step.
#include "behaviours/follow_step.h"

#include "behaviours/interpolation.h"
#include "platform/core/transform.h"

namespace velmora {

// Eases yaw and height separately, then derives the horizontal position from the eased yaw, so the
// distance itself never lags.
void followStep(Transform& self, const Transform& target, const FollowSettings& s, float dt) {
    const Vec3 targetPosition = target.position();
    const float wantedYaw = target.eulerAngles().y;
    const float wantedHeight = targetPosition.y + s.height;
    const Vec3 own = self.position();
    // With damping 3 and dt 0.02 the yaw covers 6% of the gap: from 350 toward 10 degrees the gap
    // is 20, giving 351.2.
    const float yaw = interp::lerpAngle(self.eulerAngles().y, wantedYaw, s.rotationDamping * dt);
    const float height = interp::lerp(own.y, wantedHeight, s.heightDamping * dt);
    Vec3 position = targetPosition - quatAngleAxis(yaw, kVecUp) * kVecForward * s.distance;
    position.y = height;
    self.setPosition(position);
    // Turning comes after the move because the view direction depends on the new position.
    self.lookAt(targetPosition + s.lookOffset, kVecUp);
}

}  // namespace velmora
