// The push toward the camera.
#include "behaviours/move_towards.h"

#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/physics/rigidbody.h"

namespace velmora {

void MoveTowards::describe(TypeBuilder<MoveTowards>& t) {
    t.field("Rb", &MoveTowards::Rb).field("forceDirection", &MoveTowards::forceDirection).field("force", &MoveTowards::force);
}

void MoveTowards::onStart() { Rb = getComponent<Rigidbody>(); }

void MoveTowards::onUpdate() {
    const Camera* cam = Camera::main(engine().world());
    Rigidbody* body = Rb.get();
    if (!cam || !body) return;
    forceDirection = cam->object().transform().position() - transform().position();
    const float length = glm::length(forceDirection);
    if (length <= 0) return;  // at the camera itself there is no direction to push in
    body->addImpulse(forceDirection / length * force * Time::kFixedStep);
}

}  // namespace velmora
