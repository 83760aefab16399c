// The walking character: moves its character controller by the named axes "Horizontal" and
// "Vertical" on the ground, jumps with the button "Jump", falls under its own gravity, slides
// down faces tagged "Wall" that are steeper than the controller's slope limit, and shows a short
// effect when it bumps into the step named "Step3".
#pragma once

#include "platform/core/asset.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/type_registry.h"

namespace velmora {

class CharacterController;
class Prefab;

class Controller : public Component {
public:
    float moveSpeed = 6;    // units per second
    float slideSpeed = 3;   // units per second down a steep "Wall" face
    AssetRef<Prefab> healFX;  // made under the child "FXPos" when bumping into "Step3"
    Ref<CharacterController> con;  // taken on start
    Vec3 moveDirection{0};  // current velocity, units per second
    float jumpSpeed = 8;    // upward speed of a jump
    float gravity = 20;     // units per second squared
    bool isHealing = false;  // the step effect is showing
    Ref<SceneObject> fx;     // the step effect instance
    bool isOnSlope = false;  // the last face that counted is steeper than the slope limit
    Vec3 hitNormal{0};       // of the last hit on a "Wall"; zero after a move that touched none
    Vec3 hitPoint{0};

    // Seconds the step effect shows.
    static constexpr float kHealSeconds = 1.9f;

    static void describe(TypeBuilder<Controller>& t);
    void onStart() override;
    void onUpdate() override;
    void onControllerHit(const ControllerHit& hit) override;
    void RemoveHealFX();

private:
    bool touchedWall_ = false;  // the move running now hit a "Wall"
};

}  // namespace velmora
