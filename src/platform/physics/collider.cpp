// Collider hooks and the Bullet shapes of boxes, spheres and capsules in world units.
#include "platform/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/physics/bullet_world.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"

namespace velmora {

namespace {

// Shapes never get a zero, negative or non-finite extent: Bullet would misbehave on them.
float safeExtent(float v) {
    v = std::isfinite(v) ? std::abs(v) : 0.0f;
    return std::max(v, 1e-4f);
}

}  // namespace

Collider::Collider() = default;

Collider::~Collider() {
    // Without hooks (the world is being torn down): leave the Bullet world quietly.
    if (system_) system_->colliderDisabled(*this, false);
}

void Collider::onEnable() {
    PhysicsSystem* system = engine().system<PhysicsSystem>();
    if (!system) {
        const std::string msg = "physics is not installed: collider on " + object().path() + " stays out of the world";
        if (!engine().log().contains(msg)) engine().log().warning(msg);
        return;
    }
    system->colliderEnabled(*this);
}

void Collider::onDisable() {
    if (system_) system_->colliderDisabled(*this, true);
}

Rigidbody* Collider::attachedRigidbody() const {
    for (const auto& c : object().components())
        if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->inWorld()) return rb;
    return nullptr;
}

void Collider::refresh() {
    if (system_) system_->rebuildObject(object());
}

void BoxCollider::describe(TypeBuilder<BoxCollider>& t) {
    describeBase(t);
    t.field("size", &BoxCollider::size);
}

std::unique_ptr<btCollisionShape> BoxCollider::makeShape(const Vec3& scale) const {
    const btVector3 half(safeExtent(size.x * scale.x) * 0.5f, safeExtent(size.y * scale.y) * 0.5f,
                         safeExtent(size.z * scale.z) * 0.5f);
    auto box = std::make_unique<btBoxShape>(half);
    // Bullet keeps the margin inside the box; a thin box needs a thinner margin to stay a box.
    const float smallest = std::min({half.x(), half.y(), half.z()});
    box->setMargin(std::min(0.04f, smallest * 0.2f));
    return box;
}

void SphereCollider::describe(TypeBuilder<SphereCollider>& t) {
    describeBase(t);
    t.field("radius", &SphereCollider::radius);
}

std::unique_ptr<btCollisionShape> SphereCollider::makeShape(const Vec3& scale) const {
    const float s = std::max({scale.x, scale.y, scale.z});
    return std::make_unique<btSphereShape>(safeExtent(radius * s));
}

void CapsuleCollider::describe(TypeBuilder<CapsuleCollider>& t) {
    describeBase(t);
    t.field("radius", &CapsuleCollider::radius).field("height", &CapsuleCollider::height).field("direction", &CapsuleCollider::direction);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::makeShape(const Vec3& scale) const {
    const int axis = direction >= 0 && direction <= 2 ? direction : 1;
    const float radial = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    const float r = safeExtent(radius * radial);
    // Bullet's capsule height is the cylinder between the caps.
    const float cylinder = std::max(0.0f, safeExtent(height * scale[axis]) - 2.0f * r);
    switch (axis) {
        case 0: return std::make_unique<btCapsuleShapeX>(r, cylinder);
        case 2: return std::make_unique<btCapsuleShapeZ>(r, cylinder);
        default: return std::make_unique<btCapsuleShape>(r, cylinder);
    }
}

}  // namespace velmora
