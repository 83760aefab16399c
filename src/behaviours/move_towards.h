// Every rendered frame, pushes its rigid body toward the main camera by an impulse of
// force × the physics step length (once per frame, not per physics step).
#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/type_registry.h"

namespace velmora {

class Rigidbody;

class MoveTowards : public Component {
public:
    float force = 0;

    static void describe(TypeBuilder<MoveTowards>& t);
    void onStart() override;
    void onUpdate() override;

private:
    Ref<Rigidbody> Rb;
    Vec3 forceDirection{0, 0, 0};
};

}  // namespace velmora
