// Idle motion for pickups, every physics step while isAnimated is set: a spin about the object's
// own axes, a float up and down in its own axes (a fixed distance per step, the direction turning
// every second phase), and a scale pulse between two sizes.
#pragma once

#include "platform/core/component.h"
#include "platform/core/type_registry.h"

namespace velmora {

class AnimationScript : public Component {
public:
    bool isAnimated = false;  // master switch
    bool isRotating = false;
    bool isFloating = false;
    bool isScaling = false;

    Vec3 rotationAngle{0, 0, 0};  // degrees per second at speed 1, about the object's own axes
    float rotationSpeed = 0;

    float floatSpeed = 0;   // distance per physics step; its sign flips during the motion
    bool goingUp = true;
    float floatRate = 0;    // seconds: the length of a float phase
    float floatTimer = 0;

    Vec3 startScale{0, 0, 0};
    Vec3 endScale{0, 0, 0};
    bool scalingUp = true;
    float scaleSpeed = 0;   // share of the remaining way per second
    float scaleRate = 0;    // seconds: the length of a scale phase
    float scaleTimer = 0;

    static void describe(TypeBuilder<AnimationScript>& t);
    void onPhysicsStep() override;
};

}  // namespace velmora
