// Colliders: the shapes through which a scene object takes part in physics (trigger contacts,
// ray casts, rigid bodies, character sweeps). A collider is in the physics world only while it
// is enabled on an active object; the object's world placement and scale place and size it.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/type_registry.h"

class btCollisionShape;
class btCollisionObject;

namespace velmora {

class PhysicsSystem;
class Rigidbody;

class Collider : public Component {
public:
    Vec3 center{0, 0, 0};    // centre of the shape in the object's local space
    bool isTrigger = false;  // reports contacts (onTriggerEnter/Exit) and blocks nothing

    Collider();
    ~Collider() override;
    void onEnable() override;
    void onDisable() override;

    // True while the collider is in the physics world.
    bool inWorld() const { return system_ != nullptr; }
    // The enabled Rigidbody on this collider's own object, or null.
    Rigidbody* attachedRigidbody() const;
    // Rebuilds the shape after its fields were changed at run time (size, radius, isTrigger...).
    void refresh();

protected:
    // The shape in world units for the object's world scale `scale` (absolute values).
    virtual std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) const = 0;
    // A character controller moves on its own: it counts as a body for trigger contacts and
    // never joins a rigid body.
    virtual bool isController() const { return false; }

    template <class T>
    static void describeBase(TypeBuilder<T>& t) {
        t.field("center", &Collider::center).field("isTrigger", &Collider::isTrigger);
    }

private:
    friend class PhysicsSystem;
    PhysicsSystem* system_ = nullptr;                  // set while in the world
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> standalone_;    // its own world object, when not in a body
    Rigidbody* memberOf_ = nullptr;                    // the rigid body whose shape holds this one
    int childIndex_ = -1;                              // index in that body's compound shape
    bool onBody_ = false;                              // its object has a body (rigid body or controller)
    int slot_ = -1;                                    // index in the system's list of followed colliders
    int pairCount_ = 0;                                // trigger contacts it is part of
    uint64_t poseKey_ = 0;                             // placement (parent chain versions) last synced
    Vec3 builtScale_{1, 1, 1};
};

// An axis-aligned box in the object's local space.
class BoxCollider : public Collider {
public:
    Vec3 size{1, 1, 1};  // full edge lengths, local units
    static void describe(TypeBuilder<BoxCollider>& t);

protected:
    std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) const override;
};

// A sphere; the largest component of the object's scale scales the radius.
class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    static void describe(TypeBuilder<SphereCollider>& t);

protected:
    std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) const override;
};

// A capsule along the local X (0), Y (1) or Z (2) axis; `height` is the full length, caps included.
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;
    static void describe(TypeBuilder<CapsuleCollider>& t);

protected:
    std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) const override;
};

}  // namespace velmora
