// Rigid body hooks, forces and sleep; the Bullet body itself is built by the physics system.
#include "platform/physics/rigidbody.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/physics/bullet_world.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"

namespace velmora {

// Connects the component's fields and lifecycle hooks to the physics world. Enabling hands the
// body to the engine's PhysicsSystem. After that, system_ marks membership and body_ is the Bullet
// object that forces and sleep queries act on. Calls made outside the world do nothing, so callers
// need no check of their own.
void Rigidbody::describe(TypeBuilder<Rigidbody>& t) {
    t.field("mass", &Rigidbody::mass)
        .field("isKinematic", &Rigidbody::isKinematic)
        .field("useGravity", &Rigidbody::useGravity)
        .field("freezeRotation", &Rigidbody::freezeRotation)
        .field("velocity", &Rigidbody::velocity)
        .op("WakeUp", &Rigidbody::wakeUp);
}

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    // No hooks run from a destructor, unlike onDisable, which passes true.
    if (system_) system_->bodyDisabled(*this, false);
}

void Rigidbody::onEnable() {
    PhysicsSystem* system = engine().system<PhysicsSystem>();
    if (!system) {
        const std::string msg = "physics is not installed: rigid body on " + object().path() + " stays out of the world";
        // Re-enabling the same object does not repeat a warning the log still holds.
        if (!engine().log().contains(msg)) engine().log().warning(msg);
        return;
    }
    system->bodyEnabled(*this);
}

void Rigidbody::onDisable() {
    if (system_) system_->bodyDisabled(*this, true);
}

void Rigidbody::addForce(const Vec3& force, ForceMode mode) {
    if (!body_ || isKinematic) return;
    if (!std::isfinite(force.x) || !std::isfinite(force.y) || !std::isfinite(force.z)) {
        engine().log().warning("addForce ignored on " + object().path() + ": the force is not a finite vector");
        return;
    }
    // Bullet does not wake a sleeping body when a force is applied, so it is activated first.
    body_->activate(true);
    if (mode == ForceMode::Impulse) {
        // A velocity written to the field this frame counts before the impulse.
        if (velocity != lastVelocity_) body_->setLinearVelocity(toBt(velocity));
        body_->applyCentralImpulse(toBt(force));
        // Both copies change together, so the result is not mistaken for a field write. With mass
        // 1, a written x of 3 and an impulse of 2 leave both at 5.
        velocity = lastVelocity_ = toVec(body_->getLinearVelocity());
    } else {
        // Bullet clears applied forces after each step.
        body_->applyCentralForce(toBt(force));
    }
}

bool Rigidbody::isSleeping() const { return body_ && !body_->isActive(); }

void Rigidbody::wakeUp() {
    if (body_) body_->activate(true);
}

void Rigidbody::refresh() {
    if (system_) system_->rebuildObject(object());
}

}  // namespace velmora
