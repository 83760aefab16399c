// Ray casts: the nearest hit or every hit along a ray, by layer mask. Bullet's broadphase finds
// the candidates; boxes, spheres and capsules are then intersected exactly (cheaper and more
// precise than Bullet's general convex cast, which rounds box corners by the margin).
#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/core/scene_object.h"
#include "platform/physics/bullet_world.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"

namespace velmora {

namespace {

bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A layer number outside the valid range counts as layer 0, which also keeps the shift below in
// range. Objects on kIgnoreRaycastLayer are refused before the mask is looked at, so a mask with
// all bits set still misses them.
bool layerAccepted(const SceneObject& o, uint32_t mask) {
    int layer = o.layer();
    if (layer < 0 || layer >= kLayerCount) layer = 0;
    if (layer == kIgnoreRaycastLayer) return false;
    return (mask >> layer) & 1u;
}

struct LocalHit {
    btScalar t;
    btVector3 normal;  // in the shape's frame
};

// Entry of the ray p + t d (|d| = 1, shape frame) into a sphere at `c`; none when it starts inside.
std::optional<LocalHit> raySphere(const btVector3& p, const btVector3& d, const btVector3& c, btScalar r) {
    // Solves |m + t d| = r for the smaller t. From (-5,0,0) along +X to a unit sphere at the
    // origin: b = -5, k = 24, disc = 1, so t = 4 and the normal is (-1,0,0). k <= 0 means the
    // start is in or on the sphere, and b > 0 means the ray points away from it.
    const btVector3 m = p - c;
    const btScalar b = m.dot(d), k = m.length2() - r * r;
    if (k <= 0) return std::nullopt;
    const btScalar disc = b * b - k;
    if (disc < 0 || b > 0) return std::nullopt;
    const btScalar t = -b - std::sqrt(disc);
    return LocalHit{t, (m + d * t) / r};
}

// Clips the ray against the three pairs of faces: tmin is the latest entry, tmax the earliest
// exit, and the ray misses once they cross. With half extents of 1, a ray from (-3,0.5,0) along +X
// enters X at 2 and leaves at 4, giving t = 2 and normal (-1,0,0).
std::optional<LocalHit> rayBox(const btVector3& p, const btVector3& d, const btVector3& half) {
    btScalar tmin = -BT_LARGE_FLOAT, tmax = BT_LARGE_FLOAT;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces hits neither, so it must already lie between them;
        // this also avoids dividing by almost zero.
        if (std::abs(d[i]) < 1e-12f) {
            if (std::abs(p[i]) > half[i]) return std::nullopt;
            continue;
        }
        btScalar t1 = (-half[i] - p[i]) / d[i], t2 = (half[i] - p[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tmin) {
            tmin = t1;
            axis = i;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return std::nullopt;
    }
    if (axis < 0 || tmin < 0) return std::nullopt;  // starts inside (or a zero box)
    btVector3 n(0, 0, 0);
    n[axis] = d[axis] > 0 ? -1 : 1;
    return LocalHit{tmin, n};
}

std::optional<LocalHit> rayCapsule(const btVector3& p, const btVector3& d, int upAxis, btScalar halfHeight, btScalar r) {
    btVector3 a(0, 0, 0);
    a[upAxis] = 1;
    // Inside when closer to the axis segment than the radius.
    const btScalar y0 = btClamped(p[upAxis], -halfHeight, halfHeight);
    if ((p - a * y0).length2() <= r * r) return std::nullopt;
    std::optional<LocalHit> best;
    // Keeps the earliest entry that is not behind the start. A start inside the endless cylinder
    // but beyond a cap gives a negative side entry, which is dropped here and leaves the hit to
    // the cap spheres.
    auto take = [&](std::optional<LocalHit> h) {
        if (h && h->t >= 0 && (!best || h->t < best->t)) best = h;
    };
    // The side: the infinite cylinder, kept where the entry lies between the caps.
    const btVector3 pp = p - a * p[upAxis], dp = d - a * d[upAxis];
    const btScalar qa = dp.length2();
    // A ray along the axis has no side entry, so the caps alone decide. Otherwise, with r = 0.5
    // and a ray from (-2,0,0) along +X against an upright capsule: qa = 1, qb = -2, qc = 3.75,
    // disc = 0.25 and t = 1.5.
    if (qa > 1e-12f) {
        const btScalar qb = pp.dot(dp), qc = pp.length2() - r * r;
        const btScalar disc = qb * qb - qa * qc;
        if (disc >= 0) {
            const btScalar t = (-qb - std::sqrt(disc)) / qa;
            const btVector3 q = p + d * t;
            if (std::abs(q[upAxis]) <= halfHeight) take(LocalHit{t, (q - a * q[upAxis]) / r});
        }
    }
    // The caps: the first entry into the union is the earliest entry into a part.
    take(raySphere(p, d, a * halfHeight, r));
    take(raySphere(p, d, a * -halfHeight, r));
    return best;
}

// The entry of a world ray into a convex part placed at `xf`; none for shapes we do not make.
std::optional<LocalHit> rayShape(const btConvexShape* shape, const btTransform& xf, const btVector3& from, const btVector3& dir) {
    // The ray is moved into the shape's frame. The transform has rotation and translation but no
    // scale, so the transpose is the inverse rotation, d stays a unit vector and t is the same
    // distance in world units.
    const btVector3 p = xf.invXform(from);
    const btVector3 d = xf.getBasis().transpose() * dir;
    std::optional<LocalHit> h;
    switch (shape->getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            // Bullet stores a box shrunk by its margin; this getter adds the margin back, so the
            // full box is tested.
            h = rayBox(p, d, static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin());
            break;
        case SPHERE_SHAPE_PROXYTYPE:
            h = raySphere(p, d, btVector3(0, 0, 0), static_cast<const btSphereShape*>(shape)->getRadius());
            break;
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto* c = static_cast<const btCapsuleShape*>(shape);
            h = rayCapsule(p, d, c->getUpAxis(), c->getHalfHeight(), c->getRadius());
            break;
        }
        default:
            break;
    }
    if (h) h->normal = xf.getBasis() * h->normal;
    return h;
}

struct RayCollector : btBroadphaseRayCallback {
    btVector3 from, dir;
    btScalar reach;
    uint32_t layerMask;
    bool hitTriggers;
    bool keepAll;
    std::vector<RaycastHit> hits;  // every hit (keepAll), or the nearest one

    RayCollector(const btVector3& f, const btVector3& unitDir, btScalar len, uint32_t mask, TriggerHits triggers, bool all)
        : from(f), dir(unitDir), reach(len), layerMask(mask), hitTriggers(triggers == TriggerHits::Hit), keepAll(all) {
        // Bullet's broadphase reads these base fields to test the ray against bounding boxes, so
        // they must be filled before rayTest. A zero component gets a huge inverse instead of a
        // division by zero.
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = len;
    }

    bool process(const btBroadphaseProxy* proxy) override {
        // A proxy takes part in ray casts through the Query bit of its mask. A body without solid
        // colliders is added with mask 0 and is skipped here.
        if (!(proxy->m_collisionFilterMask & group::Query)) return true;
        const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!hitTriggers && isTriggerObject(obj)) return true;
        const SceneObject* owner = ownerOf(obj);
        if (!owner || !layerAccepted(*owner, layerMask)) return true;
        // The broadphase only proves that the bounds are crossed, so each part is tested exactly.
        // The child index leads from a part of a compound body back to its own collider.
        forEachConvexPart(obj, [&](const btConvexShape* shape, const btTransform& xf, int child) {
            const std::optional<LocalHit> h = rayShape(shape, xf, from, dir);
            if (!h || h->t > reach) return;
            // In nearest mode hits holds at most one entry, and at equal distance the first one
            // found stays.
            if (!keepAll && !hits.empty() && h->t >= hits.front().distance) return;
            Collider* c = colliderOf(obj, child);
            if (!c) return;
            RaycastHit hit;
            hit.collider = c;
            hit.object = &c->object();
            hit.point = toVec(from + dir * h->t);
            hit.normal = toVec(h->normal.normalized());
            hit.distance = h->t;
            if (keepAll) hits.push_back(hit);
            else hits.assign(1, hit);
        });
        return true;
    }
};

}  // namespace

bool PhysicsSystem::raycast(const Ray& ray, float maxDistance, uint32_t layerMask, RaycastHit* hit, TriggerHits triggers) {
    return raycast(ray.origin, ray.direction, maxDistance, layerMask, hit, triggers);
}

bool PhysicsSystem::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask,
                            RaycastHit* hit, TriggerHits triggers) {
    const float len = glm::length(direction);
    // Written as !(maxDistance > 0) so that NaN is refused along with zero and negative values. An
    // infinite distance passes and is cut to kMaxRayDistance.
    if (!finite(origin) || !std::isfinite(len) || len < 1e-8f || !(maxDistance > 0)) return false;
    const float reach = std::min(maxDistance, kMaxRayDistance);
    // Brings in transforms moved since the last step and refreshes their bounds at once; otherwise
    // the ray would meet objects at their old places.
    syncMoved(true);
    // The direction need not be a unit vector: with (0,0,2) a maxDistance of 5 still reaches 5
    // units, not 10.
    const btVector3 from = toBt(origin), dir = toBt(direction / len);
    RayCollector cb(from, dir, reach, layerMask, triggers, false);
    bullet_->broadphase.rayTest(from, from + dir * reach, cb);
    if (cb.hits.empty()) return false;
    // On a miss the caller's hit is left untouched.
    if (hit) *hit = cb.hits.front();
    return true;
}

std::vector<RaycastHit> PhysicsSystem::raycastAll(const Ray& ray, float maxDistance, uint32_t layerMask, TriggerHits triggers) {
    const float len = glm::length(ray.direction);
    if (!finite(ray.origin) || !std::isfinite(len) || len < 1e-8f || !(maxDistance > 0)) return {};
    const float reach = std::min(maxDistance, kMaxRayDistance);
    syncMoved(true);
    const btVector3 from = toBt(ray.origin), dir = toBt(ray.direction / len);
    RayCollector cb(from, dir, reach, layerMask, triggers, true);
    bullet_->broadphase.rayTest(from, from + dir * reach, cb);
    // The broadphase reports candidates in no order of distance. The stable sort keeps hits at
    // equal distance in the order they were found.
    std::stable_sort(cb.hits.begin(), cb.hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    // hits is a member of a local, which the language does not move on its own; without std::move
    // the vector would be copied.
    return std::move(cb.hits);
}

}  // namespace velmora
