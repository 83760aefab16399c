// The one-line rigs: ObjectFollowCam, UpdatePosition and MoveTowards.
#include <cmath>

#include "behaviours/move_towards.h"
#include "behaviours/object_follow_cam.h"
#include "behaviours/update_position.h"
#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/physics/rigidbody.h"

namespace velmora {

// Three small per-frame rigs: one copies local angles, one pins its object to its parent's origin,
// and one pushes a rigid body toward the main camera. They share no state.
void ObjectFollowCam::onUpdate() {
    if (SceneObject* c = cameraTransform.get()) transform().setLocalEulerAngles(c->transform().localEulerAngles());
}

void UpdatePosition::onUpdate() { transform().setLocalPosition({0, 0, 0}); }

void MoveTowards::describe(TypeBuilder<MoveTowards>& t) {
    t.field("Rb", &MoveTowards::Rb).field("forceDirection", &MoveTowards::forceDirection).field("force", &MoveTowards::force);
}

// Replaces whatever Rb held with the body on this component's own object.
void MoveTowards::onStart() { Rb = getComponent<Rigidbody>(); }

void MoveTowards::onUpdate() {
    // The main camera is looked up every frame, so a change of main camera redirects the push.
    const Camera* cam = Camera::main(engine().world());
    Rigidbody* body = Rb.get();
    if (!cam || !body) return;
    forceDirection = cam->object().transform().position() - transform().position();
    const float length = glm::length(forceDirection);
    if (length <= 0) return;  // at the camera itself there is no direction to push in
    // Dividing by the length makes the push equally strong at any distance: an offset of (0, 3, 4)
    // has length 5 and gives the direction (0, 0.6, 0.8).
    body->addImpulse(forceDirection / length * force * Time::kFixedStep);
}

}  // namespace velmora
