// A rigid body: makes its object's colliders move under gravity, forces and contacts (dynamic),
// or follow the object's transform and push dynamic bodies (kinematic). A dynamic body writes
// its pose back to the transform after each physics step.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/type_registry.h"

class btRigidBody;
class btCollisionShape;

namespace velmora {

class Collider;
class PhysicsSystem;

enum class ForceMode {
    Force,    // newtons, applied over the next physics step
    Impulse,  // newton-seconds, changes the velocity at once
};

class Rigidbody : public Component {
public:
    float mass = 1.0f;  // kilograms
    bool isKinematic = false;
    bool useGravity = true;
    bool freezeRotation = false;
    // World velocity in m/s: holds the body's velocity after each step; writing it sets the
    // velocity of a dynamic body before the next step.
    Vec3 velocity{0, 0, 0};

    static void describe(TypeBuilder<Rigidbody>& t);
    Rigidbody();
    ~Rigidbody() override;
    void onEnable() override;
    void onDisable() override;

    // Pushes the body through its centre (no torque). Ignored while the body is not in the world
    // or is kinematic.
    void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void addImpulse(const Vec3& impulse) { addForce(impulse, ForceMode::Impulse); }
    // Resting bodies sleep (cost nothing) until something touches or pushes them.
    bool isSleeping() const;
    void wakeUp();
    bool inWorld() const { return system_ != nullptr; }
    // The solid colliders of its object that make up its shape (triggers stay apart).
    const std::vector<Collider*>& colliders() const { return members_; }
    // Rebuilds the body after mass, isKinematic, useGravity or freezeRotation changed at run time.
    void refresh();

private:
    friend class PhysicsSystem;
    PhysicsSystem* system_ = nullptr;
    std::unique_ptr<btRigidBody> body_;
    std::unique_ptr<btCollisionShape> compound_;  // when the body has several colliders or offsets
    std::vector<Collider*> members_;              // the solid colliders of its shape, by child index
    int slot_ = -1;
    uint64_t poseKey_ = 0;
    Vec3 lastVelocity_{0, 0, 0};  // what the body had after the last step (detects field writes)
    Vec3 spin_{0, 0, 0};          // angular velocity kept across a rebuild (rad/s)
};

}  // namespace velmora
