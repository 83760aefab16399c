// Sandbox demonstrations of the platform services: a box that bobs and turns by tweens, a ball
// that shuttles through a trigger volume, and the volume counting what passes through it.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/type_registry.h"

namespace velmora {

// Moves its object to `offset` from where it starts and back, for ever (a yoyo tween), while
// turning it about its own up axis.
class SandboxShuttle : public Component {
public:
    Vec3 offset{0, 0.5f, 0};
    float seconds = 1.0f;     // one way
    float turnDegrees = 0;    // per one-way trip
    static void describe(TypeBuilder<SandboxShuttle>& t);
    void onStart() override;
};

// Counts trigger contacts that begin and end on this object.
class SandboxTriggerCounter : public Component {
public:
    int enters = 0;
    int exits = 0;
    static void describe(TypeBuilder<SandboxTriggerCounter>& t);
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
};

}  // namespace velmora
