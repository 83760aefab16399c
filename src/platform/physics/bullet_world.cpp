// How Bullet objects lead back to colliders and scene objects, and the broadphase pair filter.
#include "platform/physics/bullet_world.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"

namespace velmora {

// The user index must match the type behind the user pointer, since the casts from void* check
// nothing.
Collider* colliderOf(const btCollisionObject* o, int childIndex) {
    if (!o) return nullptr;
    switch (o->getUserIndex()) {
        case kProxyCollider:
            return static_cast<Collider*>(o->getUserPointer());
        case kProxyBody: {
            const auto& members = static_cast<Rigidbody*>(o->getUserPointer())->colliders();
            if (members.empty()) return nullptr;
            // With a single collider the index has nothing to choose between, so it is ignored.
            if (members.size() == 1) return members[0];
            const size_t i = childIndex >= 0 ? static_cast<size_t>(childIndex) : 0;
            // With three members, index 2 gives the third, while -1 (no child known) and 5 both
            // fall back to the first.
            return i < members.size() ? members[i] : members[0];
        }
        default:
            return nullptr;
    }
}

// For a body this is the object holding the Rigidbody, even when the collider that was hit sits on
// another object; colliderOf finds that one.
SceneObject* ownerOf(const btCollisionObject* o) {
    if (!o) return nullptr;
    switch (o->getUserIndex()) {
        case kProxyCollider: return &static_cast<Collider*>(o->getUserPointer())->object();
        case kProxyBody: return &static_cast<Rigidbody*>(o->getUserPointer())->object();
        default: return nullptr;
    }
}

PhysicsDispatcher::PhysicsDispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {
    setNearCallback(&PhysicsDispatcher::nearCallback);
}

// Static because Bullet takes a plain function pointer. The downcast below holds because only this
// class's constructor installs the callback, on itself.
void PhysicsDispatcher::nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    // Trigger pairs are tested even when both sides sleep: a trigger moved onto a resting body
    // must find it.
    if (isTriggerObject(a) || isTriggerObject(b)) static_cast<PhysicsDispatcher&>(dispatcher).testTriggerPair(a, b);
    else btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// Tests every part of one object against every part of the other, so one pair can add several
// touches: a three-part compound against a plain box adds up to three. Touches are only appended
// here, never cleared.
void PhysicsDispatcher::testTriggerPair(const btCollisionObject* a, const btCollisionObject* b) {
    forEachConvexPart(a, [&](const btConvexShape* sa, const btTransform& ta, int ia) {
        forEachConvexPart(b, [&](const btConvexShape* sb, const btTransform& tb, int ib) {
            if (convexOverlap(sa, ta, sb, tb)) touches.push_back({a, ia, b, ib});
        });
    });
}

namespace {

bool sphereBoxOverlap(const btConvexShape* sphere, const btTransform& ts, const btBoxShape* box, const btTransform& tb) {
    // The point of the box closest to the sphere's centre, in the box's frame.
    const btVector3 half = box->getHalfExtentsWithMargin();
    // In the box's own frame its faces line up with the axes, so clamping each coordinate finds
    // the closest point.
    const btVector3 c = tb.invXform(ts.getOrigin());
    const btVector3 closest(btClamped(c.x(), -half.x(), half.x()), btClamped(c.y(), -half.y(), half.y()),
                            btClamped(c.z(), -half.z(), half.z()));
    // A Bullet sphere's margin is its radius. With half extents of 1 and the centre at (1.5, 0,
    // 0), the squared distance is 0.25: radius 0.6 overlaps (0.36), radius 0.5 only touches and
    // does not count.
    const btScalar r = sphere->getMargin();
    return (c - closest).length2() < r * r;
}

}  // namespace

bool convexOverlap(const btConvexShape* a, const btTransform& ta, const btConvexShape* b, const btTransform& tb) {
    const int typeA = a->getShapeType(), typeB = b->getShapeType();
    // Spheres and sphere-box pairs have exact, cheap answers; other combinations go on to GJK.
    if (typeA == SPHERE_SHAPE_PROXYTYPE && typeB == SPHERE_SHAPE_PROXYTYPE) {
        const btScalar r = a->getMargin() + b->getMargin();
        return (ta.getOrigin() - tb.getOrigin()).length2() < r * r;
    }
    if (typeA == SPHERE_SHAPE_PROXYTYPE && typeB == BOX_SHAPE_PROXYTYPE)
        return sphereBoxOverlap(a, ta, static_cast<const btBoxShape*>(b), tb);
    if (typeA == BOX_SHAPE_PROXYTYPE && typeB == SPHERE_SHAPE_PROXYTYPE)
        return sphereBoxOverlap(b, tb, static_cast<const btBoxShape*>(a), ta);
    // GJK on the shapes without their margins; they overlap when the cores are closer than the
    // two margins (a sphere's or capsule's margin is its radius).
    btGjkEpaSolver2::sResults result;
    // Distance returns false both when the cores intersect and when GJK fails to settle. Only the
    // first counts as an overlap.
    if (!btGjkEpaSolver2::Distance(a, ta, b, tb, tb.getOrigin() - ta.getOrigin(), result))
        return result.status == btGjkEpaSolver2::sResults::Penetrating;
    // With margins of 0.3 and 0.04, cores 0.33 apart overlap and cores 0.35 apart do not.
    return result.distance < a->getMargin() + b->getMargin();
}

// Bullet asks an installed filter instead of applying its own group test, so that test is repeated
// here. Both sides must accept: StaticSolid with MovingSolid fails because neither mask holds the
// other's group.
bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) || !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
        return false;
    // Runs after the bit tests, so pairs the groups already rule out never cost an object lookup.
    return PhysicsSystem::pairAllowed(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                      static_cast<const btCollisionObject*>(p1->m_clientObject));
}

}  // namespace velmora
