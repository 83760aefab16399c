// A character controller: an upright capsule moved by move(motion) that stops at walls, slides
// along them, climbs steps up to stepOffset and slopes up to slopeLimit, and slides down faces
// steeper than that. Gravity is the caller's: add it to the motion. Each hit while moving goes to
// onControllerHit of the components on the controller's object.
#pragma once

#include <cstdint>

#include "platform/physics/collider.h"

namespace velmora {

class SceneObject;

// One surface the controller ran into during move().
struct ControllerHit {
    Collider* collider = nullptr;  // what was hit
    SceneObject* object = nullptr;  // its object
    Vec3 point{0};                  // world contact point
    Vec3 normal{0};                 // world surface normal, pointing towards the controller
    Vec3 moveDirection{0};          // unit direction of the motion that hit
    float moveLength = 0;           // length of that motion (world units)
};

// Which sides of the capsule touched something during the last move().
enum ControllerCollision : uint32_t {
    kControllerNone = 0,
    kControllerSides = 1u << 0,
    kControllerAbove = 1u << 1,
    kControllerBelow = 1u << 2,
};

class CharacterController : public Collider {
public:
    float radius = 0.5f;      // local units; the larger of the X and Z scales scales it
    float height = 2.0f;      // full height, caps included; the Y scale scales it
    float slopeLimit = 45.0f;  // degrees: steeper faces are not walkable
    float stepOffset = 0.3f;  // highest step climbed while walking (world units)
    float skinWidth = 0.02f;  // gap kept from surfaces (world units)

    static void describe(TypeBuilder<CharacterController>& t);

    // Moves by `motion` (world units) with collisions; returns the ControllerCollision flags.
    // Does nothing while the controller is not in the world.
    uint32_t move(const Vec3& motion);
    // Stood on a walkable face at the end of the last move.
    bool isGrounded() const { return grounded_; }
    uint32_t collisionFlags() const { return flags_; }
    // Displacement of the last move (world units).
    const Vec3& lastDisplacement() const { return lastDisplacement_; }

protected:
    std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) const override;
    bool isController() const override { return true; }

private:
    friend class PhysicsSystem;
    bool grounded_ = false;
    uint32_t flags_ = kControllerNone;
    Vec3 lastDisplacement_{0};
};

}  // namespace velmora
