// Internal to the physics module: the Bullet objects of one physics world, conversions between
// glm and Bullet types, the broadphase groups that decide which pairs are ever tested, and how a
// Bullet object leads back to its collider.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <vector>

#include "platform/core/math.h"
#include "platform/core/scene_object.h"

namespace velmora {

class Collider;
class SceneObject;

inline btVector3 toBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 toVec(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
inline btQuaternion toBt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quat toQuat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

// Changes whenever the local placement of the object or of any ancestor changes, or the chain
// itself changes (versions only grow, and the ancestors' addresses are part of it).
inline uint64_t poseKey(const SceneObject& o) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (const SceneObject* p = &o; p; p = p->parent()) {
        h = (h ^ reinterpret_cast<uintptr_t>(p)) * 0x100000001b3ull;
        h = (h ^ p->transform().version()) * 0x100000001b3ull;
    }
    return h;
}

// Broadphase groups. Pairs that can neither collide nor make a trigger contact are never formed:
// static with static, and kinematic with static or kinematic unless a trigger is involved.
namespace group {
enum : int {
    StaticSolid = 1 << 0,    // collider without a body
    StaticTrigger = 1 << 1,  // trigger without a body
    MovingSolid = 1 << 2,    // kinematic body, character controller
    Dynamic = 1 << 3,        // dynamic body
    BodyTrigger = 1 << 4,    // trigger on an object with a body
    Query = 1 << 5,          // ray casts and sweeps
};
inline constexpr int kStaticSolidMask = Dynamic | BodyTrigger | Query;
inline constexpr int kStaticTriggerMask = MovingSolid | Dynamic | BodyTrigger | Query;
inline constexpr int kMovingSolidMask = StaticTrigger | Dynamic | BodyTrigger | Query;
inline constexpr int kDynamicMask = StaticSolid | StaticTrigger | MovingSolid | Dynamic | BodyTrigger | Query;
inline constexpr int kBodyTriggerMask = kDynamicMask;
}  // namespace group

// What a Bullet object's user pointer holds (its user index says which).
enum ProxyKind : int { kProxyNone = 0, kProxyCollider = 1, kProxyBody = 2 };

// The collider behind a Bullet object; `childIndex` picks the member of a rigid body's compound
// shape (contact points and query results carry it). Null when there is none.
Collider* colliderOf(const btCollisionObject* o, int childIndex);
SceneObject* ownerOf(const btCollisionObject* o);
// True when the object reacts to nothing but reports contacts (a trigger).
inline bool isTriggerObject(const btCollisionObject* o) { return !o->hasContactResponse(); }

// Keeps the group rules, and drops pairs inside one object and between an object with a body and
// the colliders below it that have no body of their own (they move with it).
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

// Bullet's dispatcher, except for pairs with a trigger: those only need to know whether they
// overlap, so they get a GJK distance test instead of contact points (no manifold, no
// penetration depth), and the overlaps found in a step are listed in `touches`.
class PhysicsDispatcher : public btCollisionDispatcher {
public:
    struct Touch {
        const btCollisionObject* a;
        int childA;  // member of a compound shape, or -1
        const btCollisionObject* b;
        int childB;
    };
    explicit PhysicsDispatcher(btCollisionConfiguration* config);
    std::vector<Touch> touches;

private:
    static void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);
    void testTriggerPair(const btCollisionObject* a, const btCollisionObject* b);
};

// Calls fn(shape, world transform, child index) for each convex part of the object's shape (the
// members of a rigid body's compound, or the shape itself with index -1).
template <class Fn>
void forEachConvexPart(const btCollisionObject* o, Fn&& fn) {
    const btCollisionShape* shape = o->getCollisionShape();
    if (shape->isCompound()) {
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        for (int i = 0; i < compound->getNumChildShapes(); ++i)
            fn(static_cast<const btConvexShape*>(compound->getChildShape(i)), o->getWorldTransform() * compound->getChildTransform(i), i);
    } else if (shape->isConvex()) {
        fn(static_cast<const btConvexShape*>(shape), o->getWorldTransform(), -1);
    }
}

// Whether two convex shapes overlap (touching does not count).
bool convexOverlap(const btConvexShape* a, const btTransform& ta, const btConvexShape* b, const btTransform& tb);

// Bullet's contact and pair pools, sized for a casual scene (a few dozen touching pairs) rather
// than Bullet's 4,096 of each, which cost about 4 MiB that a box-packing level never touches.
// A scene that outgrows them still works: Bullet then allocates each further one on the heap.
inline constexpr int kManifoldPoolSize = 256;
inline constexpr int kCollisionAlgorithmPoolSize = 256;

inline btDefaultCollisionConstructionInfo casualPoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = kManifoldPoolSize;
    info.m_defaultMaxCollisionAlgorithmPoolSize = kCollisionAlgorithmPoolSize;
    return info;
}

struct BulletWorld {
    btDefaultCollisionConfiguration config{casualPoolSizes()};
    PhysicsDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;

    BulletWorld() {
        world.getPairCache()->setOverlapFilterCallback(&filter);
        // Sleeping statics keep their bounds until they are moved (PhysicsSystem::syncMoved).
        world.setForceUpdateAllAabbs(false);
        world.setGravity(btVector3(0, -9.81f, 0));
        // Fatten a moving proxy's bounds by its half size in the direction it moves, so that it
        // is re-inserted in the tree every few steps rather than every step.
        broadphase.setVelocityPrediction(1);
    }
};

}  // namespace velmora
