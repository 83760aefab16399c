// The character controller's move: an upright capsule swept through the world with Bullet's
// convexSweepTest in three phases (up by the step offset, along the ground, down again), sliding
// along what it hits, after pushing itself out of anything it already overlaps.
#include "platform/physics/character_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/physics/bullet_world.h"
#include "platform/physics/physics_system.h"

namespace velmora {

void CharacterController::describe(TypeBuilder<CharacterController>& t) {
    t.field("center", &Collider::center)
        .field("radius", &CharacterController::radius)
        .field("height", &CharacterController::height)
        .field("slopeLimit", &CharacterController::slopeLimit)
        .field("stepOffset", &CharacterController::stepOffset)
        .field("skinWidth", &CharacterController::skinWidth);
}

std::unique_ptr<btCollisionShape> CharacterController::makeShape(const Vec3& scale) const {
    const float r = std::max(std::isfinite(radius) ? std::abs(radius) : 0.0f, 1e-3f) * std::max({scale.x, scale.z, 1e-4f});
    const float h = (std::isfinite(height) ? std::abs(height) : 0.0f) * scale.y;
    return std::make_unique<btCapsuleShape>(r, std::max(0.0f, h - 2.0f * r));
}

uint32_t CharacterController::move(const Vec3& motion) {
    if (!inWorld()) return kControllerNone;
    if (!std::isfinite(motion.x) || !std::isfinite(motion.y) || !std::isfinite(motion.z)) {
        engine().log().warning("CharacterController.move ignored on " + object().path() + ": the motion is not a finite vector");
        return kControllerNone;
    }
    return engine().system<PhysicsSystem>()->moveController(*this, motion);
}

namespace {

// What a sweep may hit: solid, query-able objects that are not the controller's own.
bool blocksController(const btCollisionObject* obj, const btCollisionObject* self, const SceneObject* owner) {
    if (obj == self || isTriggerObject(obj)) return false;
    const SceneObject* o = ownerOf(obj);
    return o && o != owner && PhysicsSystem::pairAllowed(self, obj);
}

struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    const btCollisionObject* self;
    const SceneObject* owner;
    btVector3 dir;
    int child = -1;

    SweepCallback(const btCollisionObject* s, const SceneObject* o, const btVector3& d)
        : ClosestConvexResultCallback(btVector3(0, 0, 0), btVector3(0, 0, 0)), self(s), owner(o), dir(d) {
        m_collisionFilterGroup = group::Query;
        m_collisionFilterMask = -1;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return (proxy->m_collisionFilterMask & group::Query) &&
               blocksController(static_cast<const btCollisionObject*>(proxy->m_clientObject), self, owner);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                               : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Surfaces the capsule only grazes or moves away from do not stop it.
        if (n.dot(dir) > -1e-3f) return m_closestHitFraction;
        child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

struct PenetrationCallback : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* self;
    const SceneObject* owner;
    btVector3 push{0, 0, 0};
    btScalar deepest = 0;

    PenetrationCallback(const btCollisionObject* s, const SceneObject* o) : self(s), owner(o) {
        m_collisionFilterGroup = group::Query;
        m_collisionFilterMask = -1;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return (proxy->m_collisionFilterMask & group::Query) &&
               blocksController(static_cast<const btCollisionObject*>(proxy->m_clientObject), self, owner);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int, const btCollisionObjectWrapper*, int,
                             int) override {
        const btScalar d = cp.getDistance();
        if (d < deepest) {
            deepest = d;
            // The normal points from the second object to the first.
            const btScalar sign = w0->getCollisionObject() == self ? 1 : -1;
            push = cp.m_normalWorldOnB * sign * -d;
        }
        return 0;
    }
};

enum class Phase { Up, Side, Down };

struct MoveContext {
    btCollisionWorld& world;
    btCollisionObject* self;
    const btConvexShape* shape;
    const SceneObject* owner;
    float skin;
    float walkableY;  // the least normal.y of a walkable face
    std::vector<ControllerHit> hits;
    std::vector<Ref<Collider>> hitColliders;
    uint32_t flags = kControllerNone;
    bool grounded = false;
};

struct SweepHit {
    float distance;
    Vec3 normal;
    Vec3 point;
    Collider* collider;
};

bool sweep(MoveContext& m, const Vec3& from, const Vec3& dir, float distance, SweepHit& out) {
    SweepCallback cb(m.self, m.owner, toBt(dir));
    const btTransform a(btQuaternion::getIdentity(), toBt(from));
    const btTransform b(btQuaternion::getIdentity(), toBt(from + dir * distance));
    m.world.convexSweepTest(m.shape, a, b, cb);
    if (!cb.hasHit()) return false;
    btVector3 n = cb.m_hitNormalWorld;
    if (n.length2() < 1e-12f) return false;
    n.normalize();
    out.distance = cb.m_closestHitFraction * distance;
    out.normal = toVec(n);
    out.point = toVec(cb.m_hitPointWorld);
    out.collider = colliderOf(cb.m_hitCollisionObject, cb.child);
    return true;
}

// Moves from `pos` by `motion`, sliding along what it hits, up to four times.
Vec3 slide(MoveContext& m, Vec3 pos, const Vec3& motion, Phase phase) {
    Vec3 remaining = motion;
    for (int iter = 0; iter < 4; ++iter) {
        const float len = glm::length(remaining);
        // Going down by nothing still probes the skin below, to learn whether we stand.
        if (len < 1e-6f && !(phase == Phase::Down && iter == 0)) break;
        const Vec3 dir = len >= 1e-6f ? remaining / len : Vec3(0, -1, 0);
        SweepHit h;
        // Sweep a skin further than asked, and stop a skin short of what is hit.
        if (!sweep(m, pos, dir, len + m.skin, h)) {
            pos += dir * len;
            break;
        }
        const float travel = std::clamp(h.distance - m.skin, 0.0f, len);
        pos += dir * travel;
        m.hits.push_back(ControllerHit{h.collider, h.collider ? &h.collider->object() : nullptr, h.point, h.normal, dir, len});
        m.hitColliders.push_back(Ref<Collider>(h.collider));
        const bool walkable = h.normal.y >= m.walkableY && h.normal.y > 1e-3f;
        if (walkable) m.flags |= kControllerBelow;
        else if (h.normal.y < -1e-3f && phase == Phase::Up) m.flags |= kControllerAbove;
        else m.flags |= kControllerSides;
        if (phase == Phase::Up) break;
        if (phase == Phase::Down && walkable) {
            m.grounded = true;
            break;
        }
        Vec3 n = h.normal;
        if (phase == Phase::Side && !walkable && n.y > 0) {
            // A face too steep to walk blocks like a wall: no climbing along it.
            n.y = 0;
            if (glm::length(n) < 1e-4f) break;
            n = glm::normalize(n);
        }
        Vec3 next = dir * (len - travel);
        next -= n * glm::dot(next, n);
        if (glm::dot(next, motion) <= 0) break;
        remaining = next;
    }
    return pos;
}

}  // namespace

uint32_t PhysicsSystem::moveController(CharacterController& cc, const Vec3& motion) {
    btCollisionObject* self = cc.standalone_.get();
    if (!self) return kControllerNone;
    SceneObject& o = cc.object();
    Transform& t = o.transform();
    // Like a ray cast, the sweep sees every collider where its transform is now (this one too).
    syncMoved(true);

    const auto* capsule = static_cast<const btCapsuleShape*>(cc.shape_.get());
    const float r = capsule->getRadius();
    const float limit = std::clamp(std::isfinite(cc.slopeLimit) ? cc.slopeLimit : 45.0f, 0.0f, 90.0f);
    MoveContext m{bullet_->world, self, capsule, &o, std::clamp(cc.skinWidth, 1e-3f, r * 0.5f),
                  std::cos(glm::radians(limit)) - 1e-4f, {}, {}};

    const Vec3 start = toVec(self->getWorldTransform().getOrigin());
    Vec3 pos = start;
    // Push out of whatever overlaps the capsule (something moved into it).
    for (int iter = 0; iter < 4; ++iter) {
        self->setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(pos)));
        PenetrationCallback pc(self, &o);
        m.world.contactTest(self, pc);
        if (pc.deepest >= -1e-4f) break;
        pos += toVec(pc.push);
    }

    const Vec3 lateral(motion.x, 0, motion.z);
    const float up = std::max(0.0f, motion.y);
    const float down = std::max(0.0f, -motion.y);
    const float stepUp = cc.grounded_ && glm::length(lateral) > 1e-6f && cc.stepOffset > 0 && std::isfinite(cc.stepOffset)
                             ? cc.stepOffset
                             : 0.0f;
    // 1. Up: the asked rise, plus the step offset while walking on the ground.
    float stepped = 0;
    if (up + stepUp > 0) {
        const float before = pos.y;
        pos = slide(m, pos, Vec3(0, up + stepUp, 0), Phase::Up);
        stepped = std::max(0.0f, pos.y - before - up);
    }
    // 2. Along: walkable slopes are climbed by sliding along them; steeper faces block.
    pos = slide(m, pos, lateral, Phase::Side);
    // 3. Down: the asked fall plus the step taken, so the controller lands on steps and slopes.
    pos = slide(m, pos, Vec3(0, -(down + stepped), 0), Phase::Down);

    self->setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(pos)));
    m.world.updateSingleAabb(self);
    const Vec3 moved = pos - start;
    t.setPosition(t.position() + moved);
    cc.poseKey_ = poseKey(o);
    cc.grounded_ = m.grounded;
    cc.flags_ = m.flags;
    cc.lastDisplacement_ = moved;

    // Hooks after the move is complete; they may move, disable or destroy things.
    if (!m.hits.empty()) {
        std::vector<Handle> targets;
        for (const auto& comp : o.components()) targets.push_back(comp->handle());
        for (size_t i = 0; i < m.hits.size(); ++i) {
            ControllerHit hit = m.hits[i];
            hit.collider = m.hitColliders[i].get();
            hit.object = hit.collider ? &hit.collider->object() : nullptr;
            for (const Handle& h : targets)
                if (auto* comp = static_cast<Component*>(h.resolve()); comp && !comp->destroyQueued()) comp->onControllerHit(hit);
        }
    }
    return m.flags;
}

}  // namespace velmora
