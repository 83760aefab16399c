// The physics world: membership of colliders and bodies, the step (following moved transforms,
// writing dynamic poses back) and trigger contacts with their delivery after the step.
#include "platform/physics/physics_system.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/core/engine.h"
#include "platform/physics/bullet_world.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace velmora {

namespace {

// A mirrored object has negative scale components, while shape sizes need positive ones.
Vec3 absScale(const Transform& t) { return glm::abs(t.lossyScale()); }

// The tolerance is 0.00001 up to a scale of 1 and grows with the scale above that, so 0.001 at a
// scale of 100. Rounding in the parent chain then does not cause a shape rebuild.
bool sameScale(const Vec3& a, const Vec3& b) {
    const Vec3 d = glm::abs(a - b);
    return d.x <= 1e-5f * std::max(1.0f, a.x) && d.y <= 1e-5f * std::max(1.0f, a.y) && d.z <= 1e-5f * std::max(1.0f, a.z);
}

// A controller stays solid even when its isTrigger field is set.
bool actsAsTrigger(const Collider& c, bool isController) { return c.isTrigger && !isController; }

// Bullet takes a mass of zero to mean an immovable body, so a dynamic body gets at least 0.0001,
// also for NaN or infinity.
float safeMass(float m) { return std::isfinite(m) && m > 1e-4f ? m : 1e-4f; }

}  // namespace

// Removes in constant time by moving the last item into the gap: taking A out of [A, B, C] leaves
// [C, B] with C's slot now 0. The item's own slot is cleared last, which also makes removing the
// last item come out right. The order changes, so a loop over the list must not remove from it.
template <class T>
void PhysicsSystem::untrack(std::vector<T*>& list, T& item) {
    if (item.slot_ < 0) return;
    const size_t i = static_cast<size_t>(item.slot_);
    list[i] = list.back();
    list[i]->slot_ = static_cast<int>(i);
    list.pop_back();
    item.slot_ = -1;
}

// The hash depends on which collider is a, so the two sides must be put in a fixed order before a
// lookup, as collectTriggerContacts does.
size_t PhysicsSystem::PairKeyHash::operator()(const PairKey& k) const {
    const auto a = reinterpret_cast<uintptr_t>(k.a), b = reinterpret_cast<uintptr_t>(k.b);
    return std::hash<uintptr_t>()(a * 0x9e3779b97f4a7c15ull ^ (b + 0x7f4a7c15ull + (a << 6)));
}

PhysicsSystem::PhysicsSystem(Engine& engine) : engine_(engine), bullet_(std::make_unique<BulletWorld>()) {}

// Runs while bullet_ still exists, so the objects can be unregistered from it. Clearing system_ is
// what keeps a collider or body destroyed later from calling into the dead system. The lists are
// not edited here because they are being walked.
PhysicsSystem::~PhysicsSystem() {
    // Components may outlive the system: take their objects out of the world and forget them.
    for (Collider* c : followed_) {
        bullet_->world.removeCollisionObject(c->standalone_.get());
        c->system_ = nullptr;
        c->slot_ = -1;
        c->pairCount_ = 0;
    }
    for (Rigidbody* rb : bodies_) {
        bullet_->world.removeRigidBody(rb->body_.get());
        rb->system_ = nullptr;
        rb->slot_ = -1;
        for (Collider* m : rb->members_) m->system_ = nullptr;
    }
}

// For callers that cannot work without physics: it throws where engine.system would return null.
PhysicsSystem& physics(Engine& engine) {
    PhysicsSystem* s = engine.system<PhysicsSystem>();
    if (!s) throw std::logic_error("physics is not installed: call installPhysics(engine) first");
    return *s;
}

void PhysicsSystem::setGravity(const Vec3& g) { bullet_->world.setGravity(toBt(g)); }
Vec3 PhysicsSystem::gravity() const { return toVec(bullet_->world.getGravity()); }
// Counts Bullet objects, not colliders: a body made of three solid colliders counts once.
size_t PhysicsSystem::worldObjectCount() const { return static_cast<size_t>(bullet_->world.getNumCollisionObjects()); }

// Decides whether two Bullet objects may interact. Two objects of one scene object never do, and a
// child without a body of its own counts as part of its ancestor. A trigger under a character
// therefore ignores that character until the child gets its own Rigidbody or controller. Objects
// without an owner are let through.
bool PhysicsSystem::pairAllowed(const btCollisionObject* a, const btCollisionObject* b) {
    SceneObject* oa = ownerOf(a);
    SceneObject* ob = ownerOf(b);
    if (!oa || !ob) return true;
    if (oa == ob) return false;
    // The user index must be checked first, because the user pointer is a Rigidbody for kProxyBody
    // and a Collider otherwise.
    auto ownBody = [](const btCollisionObject* o) {
        if (o->getUserIndex() == kProxyBody) return true;
        const auto* c = static_cast<const Collider*>(o->getUserPointer());
        return c->onBody_;
    };
    if (ob->isDescendantOf(oa) && !ownBody(b)) return false;
    if (oa->isDescendantOf(ob) && !ownBody(a)) return false;
    return true;
}

// ---- membership -----------------------------------------------------------------------------

void PhysicsSystem::colliderEnabled(Collider& c) {
    if (c.system_) return;
    c.system_ = this;
    rebuildObject(c.object());
}

void PhysicsSystem::colliderDisabled(Collider& c, bool runHooks) {
    if (!c.system_) return;
    // Out of the world first, so that hooks run below see it gone.
    c.system_ = nullptr;
    // The rebuild gives the object's remaining colliders a body or standalone objects without this
    // one.
    if (runHooks) {
        rebuildObject(c.object());
    } else {
        // Torn down without hooks: the object's component list may be mid-destruction, so only
        // this collider and the body that holds its shape are touched.
        if (c.standalone_) removeStandalone(c);
        if (c.memberOf_) removeBody(*c.memberOf_);
    }
    // Comes last because it can run component code, which must find the Bullet objects already
    // updated.
    endPairsOf(c, runHooks);
}

// The object's solid colliders, until now standalone, become parts of the new body during the
// rebuild.
void PhysicsSystem::bodyEnabled(Rigidbody& rb) {
    if (rb.system_) return;
    rb.system_ = this;
    rebuildObject(rb.object());
}

// With hooks, the rebuild turns the object's solid colliders back into standalone ones. No
// contacts are ended here since pairs belong to colliders; those that no longer touch end in the
// next step.
void PhysicsSystem::bodyDisabled(Rigidbody& rb, bool runHooks) {
    if (!rb.system_) return;
    rb.system_ = nullptr;
    if (runHooks) rebuildObject(rb.object());
    else if (rb.body_) removeBody(rb);
}

// Removes and builds again everything Bullet holds for one object, so a change to one component
// cannot leave the others out of date. pairs_ is not touched: a contact that still exists at the
// next step goes on without an exit and a new enter.
void PhysicsSystem::rebuildObject(SceneObject& o) {
    // Tear down every Bullet object of `o` (bodies first: their shapes use the colliders' shapes).
    Rigidbody* rb = nullptr;
    bool hasController = false;
    for (const auto& comp : o.components()) {
        if (auto* r = dynamic_cast<Rigidbody*>(comp.get())) {
            // Done even when system_ is already null, as it is for a body that has just been
            // disabled.
            if (r->body_) removeBody(*r);
            if (r->system_) {
                // The first Rigidbody in component order that is in the world wins.
                if (!rb) {
                    rb = r;
                } else {
                    const std::string msg = "second Rigidbody on " + o.path() + " is ignored";
                    if (!engine_.log().contains(msg)) engine_.log().warning(msg);
                }
            }
        }
    }
    for (const auto& comp : o.components()) {
        if (auto* c = dynamic_cast<Collider*>(comp.get())) {
            if (c->standalone_) removeStandalone(*c);
            if (c->system_ && c->isController()) hasController = true;
        }
    }
    // Build again from what is in the world.
    std::vector<Collider*> members;
    for (const auto& comp : o.components()) {
        auto* c = dynamic_cast<Collider*>(comp.get());
        if (!c || !c->system_) continue;
        // Solid colliders merge into the body; triggers and controllers keep objects of their own.
        // With a Rigidbody, a solid box and a trigger sphere, the box becomes the body's shape and
        // the sphere follows the object separately.
        if (rb && !c->isController() && !c->isTrigger) {
            members.push_back(c);
        } else {
            c->onBody_ = rb || hasController;
            buildStandalone(*c);
        }
    }
    // The body is built even with no members, so an object with only triggers can still fall and
    // carry them along.
    if (rb) buildBody(*rb, std::move(members));
}

void PhysicsSystem::buildStandalone(Collider& c) {
    const bool controller = c.isController();
    const bool trigger = actsAsTrigger(c, controller);
    const Transform& t = c.object().transform();
    // Kept so that syncStandalone can tell a change of scale, which needs a new shape, from a
    // plain move.
    c.builtScale_ = absScale(t);
    c.shape_ = c.makeShape(c.builtScale_);
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(c.shape_.get());
    obj->setUserPointer(&c);
    obj->setUserIndex(kProxyCollider);
    // A controller's capsule stays upright however its object is turned.
    const Quat rot = controller ? Quat(1, 0, 0, 0) : t.rotation();
    obj->setWorldTransform(btTransform(toBt(rot), toBt(t.transformPoint(c.center))));

    int groupBits, mask;
    // Moving means that the object has a Rigidbody or a controller. It picks the filter group, the
    // kinematic flag and the activation state below.
    const bool moving = controller || c.onBody_;
    if (trigger) {
        groupBits = moving ? group::BodyTrigger : group::StaticTrigger;
        mask = moving ? group::kBodyTriggerMask : group::kStaticTriggerMask;
    } else {
        groupBits = moving ? group::MovingSolid : group::StaticSolid;
        mask = moving ? group::kMovingSolidMask : group::kStaticSolidMask;
    }
    int flags = moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    // Bullet still finds the contacts of such an object but does not push anything apart.
    if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    obj->setCollisionFlags(flags);
    bullet_->world.addCollisionObject(obj.get(), groupBits, mask);
    // Statics sleep, so their bounds are not recomputed each step (syncMoved updates them when
    // their transform moves). Moving ones never sleep.
    obj->forceActivationState(moving ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);

    c.standalone_ = std::move(obj);
    // Records the placement just used, so the next syncMoved does not take the new object for a
    // moved one.
    c.poseKey_ = poseKey(c.object());
    c.slot_ = static_cast<int>(followed_.size());
    followed_.push_back(&c);
}

// The world holds a plain pointer, so the object must leave it before it is destroyed. shape_
// stays with the collider until the next build replaces it.
void PhysicsSystem::removeStandalone(Collider& c) {
    bullet_->world.removeCollisionObject(c.standalone_.get());
    c.standalone_.reset();
    untrack(followed_, c);
}

void PhysicsSystem::buildBody(Rigidbody& rb, std::vector<Collider*> members) {
    const Transform& t = rb.object().transform();
    // Sizes use the absolute scale but child offsets the signed one, so a mirrored object has its
    // colliders on the mirrored side: a center of (1,0,0) under scale (-2,1,1) ends up at x = -2.
    const Vec3 signedScale = t.lossyScale();
    const Vec3 scale = glm::abs(signedScale);
    rb.members_ = std::move(members);
    bool offset = false;
    for (size_t i = 0; i < rb.members_.size(); ++i) {
        Collider& m = *rb.members_[i];
        m.builtScale_ = scale;
        m.shape_ = m.makeShape(scale);
        m.memberOf_ = &rb;
        m.childIndex_ = static_cast<int>(i);
        m.onBody_ = true;
        offset = offset || m.center != Vec3(0);
    }
    btCollisionShape* shape = nullptr;
    // A single centred collider serves as the body's shape directly, without the cost of a
    // compound. With no members at all, the other branch makes an empty compound.
    if (rb.members_.size() == 1 && !offset) {
        rb.compound_.reset();
        shape = rb.members_[0]->shape_.get();
    } else {
        // Several colliders, or one off the object's origin: a compound about the object's origin.
        auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(rb.members_.size()));
        for (Collider* m : rb.members_)
            compound->addChildShape(btTransform(btQuaternion::getIdentity(), toBt(m->center * signedScale)), m->shape_.get());
        shape = compound.get();
        rb.compound_ = std::move(compound);
    }

    const bool kinematic = rb.isKinematic;
    // Bullet expects zero mass for a kinematic body.
    const float mass = kinematic ? 0.0f : safeMass(rb.mass);
    if (!kinematic && !(std::isfinite(rb.mass) && rb.mass > 1e-4f))
        engine_.log().warning("Rigidbody on " + rb.object().path() + ": mass must be positive, using 0.0001");
    btVector3 inertia(0, 0, 0);
    // An empty compound has no extent to derive inertia from, so its inertia stays zero.
    if (mass > 0 && !rb.members_.empty()) shape->calculateLocalInertia(mass, inertia);
    // The null argument is the motion state. Poses therefore go in through syncBody and come out
    // through writeBack, not through a Bullet callback.
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = btTransform(toBt(t.rotation()), toBt(t.position()));
    info.m_angularDamping = 0.05f;
    info.m_linearSleepingThreshold = 0.2f;
    info.m_angularSleepingThreshold = 0.2f;
    auto body = std::make_unique<btRigidBody>(info);
    body->setUserPointer(&rb);
    body->setUserIndex(kProxyBody);
    if (kinematic) {
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body->setActivationState(DISABLE_DEACTIVATION);
    }
    // Must be set before addRigidBody, which gives the body the world's gravity unless this flag
    // is there.
    if (!rb.useGravity) body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    if (rb.freezeRotation) body->setAngularFactor(0);
    const int groupBits = kinematic ? group::MovingSolid : group::Dynamic;
    // A body whose colliders are all triggers only moves them; it touches nothing itself.
    const int mask = rb.members_.empty() ? 0 : (kinematic ? group::kMovingSolidMask : group::kDynamicMask);
    bullet_->world.addRigidBody(body.get(), groupBits, mask);
    if (!kinematic) {
        // Puts back the motion that removeBody saved, so a rebuild in mid-flight does not stop the
        // body.
        body->setLinearVelocity(toBt(rb.velocity));
        if (!rb.freezeRotation) body->setAngularVelocity(toBt(rb.spin_));
    }
    // Equal values mean that the field was not written; a later difference is how syncMoved
    // notices a write by the user.
    rb.lastVelocity_ = rb.velocity;

    rb.body_ = std::move(body);
    rb.poseKey_ = poseKey(rb.object());
    rb.slot_ = static_cast<int>(bodies_.size());
    bodies_.push_back(&rb);
}

void PhysicsSystem::removeBody(Rigidbody& rb) {
    // Keep the body's velocity across a rebuild, unless the field was written meanwhile.
    if (!rb.isKinematic && rb.velocity == rb.lastVelocity_) rb.velocity = rb.lastVelocity_ = toVec(rb.body_->getLinearVelocity());
    rb.spin_ = rb.isKinematic ? Vec3(0) : toVec(rb.body_->getAngularVelocity());
    // Taken down from the outside in: the world points to the body and the body to its shape, so
    // each goes before what it uses.
    bullet_->world.removeRigidBody(rb.body_.get());
    rb.body_.reset();
    rb.compound_.reset();
    for (Collider* m : rb.members_) {
        m->memberOf_ = nullptr;
        m->childIndex_ = -1;
    }
    rb.members_.clear();
    untrack(bodies_, rb);
}

// ---- trigger contacts -------------------------------------------------------------------

void PhysicsSystem::endPairsOf(Collider& c, bool runHooks) {
    if (c.pairCount_ == 0) return;
    struct Ended {
        Ref<Collider> other;
        bool otherEntered;
    };
    std::vector<Ended> ended;
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->first.a != &c && it->first.b != &c) {
            ++it;
            continue;
        }
        const bool cIsA = it->first.a == &c;
        Collider* other = cIsA ? it->first.b : it->first.a;
        --other->pairCount_;
        // Remembers whether the other side has received its onTriggerEnter; without that it gets
        // no exit.
        ended.push_back({Ref<Collider>(other), cIsA ? it->second.enteredB : it->second.enteredA});
        it = pairs_.erase(it);
    }
    c.pairCount_ = 0;
    if (!runHooks) return;
    // The side that stays in the world hears that the contact ended; the leaving side does not.
    for (const Ended& e : ended)
        if (e.otherEntered) lateExits_.emplace_back(e.other, Ref<Collider>(&c));
    // During a delivery the exits wait, and deliverTrigger sends them once the outermost one has
    // finished.
    if (deliveryDepth_ == 0) drainLateExits();
}

void PhysicsSystem::drainLateExits() {
    // deliverTrigger calls back into this function. The flag makes that inner call return, and the
    // loop here picks up whatever was added, because it reads the size again on each turn.
    if (draining_) return;
    draining_ = true;
    for (size_t i = 0; i < lateExits_.size(); ++i) {
        // Copied out of the vector, since a hook may append to it and move its storage.
        auto [self, other] = lateExits_[i];
        if (self.get() && self->inWorld()) deliverTrigger(self, other, false);
    }
    lateExits_.clear();
    draining_ = false;
}

// Compares this step's touches with the pairs known so far. A new pair queues an enter event, a
// known one is stamped with the step number, and one without the current stamp has ended and
// queues an exit.
void PhysicsSystem::collectTriggerContacts() {
    for (const PhysicsDispatcher::Touch& t : bullet_->dispatcher.touches) {
        Collider* a = colliderOf(t.a, t.childA);
        Collider* b = colliderOf(t.b, t.childB);
        if (!a || !b || a == b) continue;
        // At least one side must belong to a body or controller, so a static trigger overlapping a
        // static wall reports nothing.
        if (!(a->onBody_ || b->onBody_)) continue;
        // Sides in handle order, which is the same on every run (addresses are not).
        if (b->handle().index < a->handle().index) std::swap(a, b);
        // Two colliders may touch several times in one step; only the first insertion makes an
        // event.
        auto [it, inserted] = pairs_.try_emplace(PairKey{a, b});
        if (inserted) {
            it->second.a = Ref<Collider>(a);
            it->second.b = Ref<Collider>(b);
            ++a->pairCount_;
            ++b->pairCount_;
            events_.push_back({PairKey{a, b}, it->second.a, it->second.b, true, false, false});
        }
        it->second.seenStep = steps_;
    }
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->second.seenStep == steps_) {
            ++it;
            continue;
        }
        --it->first.a->pairCount_;
        --it->first.b->pairCount_;
        // The pair is erased next, so the event carries the entered flags with it.
        events_.push_back({it->first, it->second.a, it->second.b, false, it->second.enteredA, it->second.enteredB});
        it = pairs_.erase(it);
    }
    // Exits before enters, each by handle order: a deterministic delivery order.
    std::sort(events_.begin(), events_.end(), [](const TriggerEvent& x, const TriggerEvent& y) {
        if (x.enter != y.enter) return !x.enter;
        if (x.key.a->handle().index != y.key.a->handle().index) return x.key.a->handle().index < y.key.a->handle().index;
        return x.key.b->handle().index < y.key.b->handle().index;
    });
}

void PhysicsSystem::deliverTriggerEvents() {
    std::vector<TriggerEvent> events;
    // Hooks then cannot change the list being walked, and events_ is empty for the next step.
    events.swap(events_);
    for (const TriggerEvent& e : events) {
        // Hooks run before this one may have taken either side out, or loaded a scene.
        if (!e.a.get() || !e.b.get()) continue;
        if (e.enter) {
            // An earlier hook may have disabled one side, which erases the pair; then neither side
            // hears of the contact.
            auto it = pairs_.find(e.key);
            if (it == pairs_.end()) continue;
            // Set before the hook runs: if the hook disables the other collider, endPairsOf sees
            // the flag and queues the matching exit.
            it->second.enteredA = true;
            deliverTrigger(e.a, e.b, true);
            // Looked up again because the hook may have erased the pair and left the iterator
            // invalid.
            it = pairs_.find(e.key);
            if (it == pairs_.end() || !e.a.get() || !e.b.get()) continue;
            it->second.enteredB = true;
            deliverTrigger(e.b, e.a, true);
        } else {
            // An exit goes only to a side that got its enter and is still in the world. The second
            // line checks again, since the first hook may have changed that.
            if (e.enteredA && e.a.get() && e.a->inWorld() && e.b.get()) deliverTrigger(e.a, e.b, false);
            if (e.enteredB && e.b.get() && e.b->inWorld() && e.a.get()) deliverTrigger(e.b, e.a, false);
        }
    }
}

void PhysicsSystem::deliverTrigger(Ref<Collider> self, Ref<Collider> other, bool enter) {
    Collider* s = self.get();
    if (!s) return;
    std::vector<Handle> targets;
    // Hooks may add or remove components, so the loop runs over a copy of the handles and resolves
    // each one just before its call. Components added meanwhile are not called.
    for (const auto& comp : s->object().components()) targets.push_back(comp->handle());
    // Counts nested deliveries, which arise when a hook disables a collider or otherwise triggers
    // another delivery.
    ++deliveryDepth_;
    for (const Handle& h : targets) {
        auto* comp = static_cast<Component*>(h.resolve());
        Collider* o = other.get();
        if (!comp || !o || comp->destroyQueued()) continue;
        if (enter) comp->onTriggerEnter(*o);
        else comp->onTriggerExit(*o);
    }
    --deliveryDepth_;
    if (deliveryDepth_ == 0) drainLateExits();
}

// ---- the step -------------------------------------------------------------------------------

void PhysicsSystem::syncStandalone(Collider& c, uint64_t key, bool forQuery) {
    btCollisionObject* obj = c.standalone_.get();
    const Transform& t = c.object().transform();
    const Vec3 scale = absScale(t);
    const Quat rot = c.isController() ? Quat(1, 0, 0, 0) : t.rotation();
    const btTransform pose(toBt(rot), toBt(t.transformPoint(c.center)));
    if (!sameScale(scale, c.builtScale_)) {
        // A new shape: take the object out and back in so no pair keeps the old one.
        const int groupBits = obj->getBroadphaseHandle()->m_collisionFilterGroup;
        const int mask = obj->getBroadphaseHandle()->m_collisionFilterMask;
        // The old shape is destroyed by the assignment to shape_, so the object must be out of the
        // world by then.
        bullet_->world.removeCollisionObject(obj);
        c.builtScale_ = scale;
        c.shape_ = c.makeShape(scale);
        obj->setCollisionShape(c.shape_.get());
        obj->setWorldTransform(pose);
        bullet_->world.addCollisionObject(obj, groupBits, mask);
    } else {
        obj->setWorldTransform(pose);
        // The step does not refresh the bounds of sleeping statics, so that happens here. A ray
        // cast cannot wait for the step, so it refreshes moving objects too.
        if (forQuery || !obj->isActive()) bullet_->world.updateSingleAabb(obj);
    }
    c.poseKey_ = key;
}

void PhysicsSystem::syncBody(Rigidbody& rb, uint64_t key, bool forQuery) {
    btRigidBody* body = rb.body_.get();
    const Transform& t = rb.object().transform();
    const btTransform pose(toBt(t.rotation()), toBt(t.position()));
    body->setWorldTransform(pose);
    // A kinematic body keeps its previous pose as the interpolation pose: Bullet derives its
    // velocity from the two, so it pushes what it moves into. A dynamic one is teleported.
    if (!rb.isKinematic) {
        body->setInterpolationWorldTransform(pose);
        // A sleeping body would otherwise hang where it was put, even with nothing beneath it.
        body->activate(true);
    }
    if (forQuery) bullet_->world.updateSingleAabb(body);
    rb.poseKey_ = key;
}

// Carries transform changes made outside physics into Bullet, before a step or a ray cast.
// Comparing placement keys lets unmoved objects be skipped without computing their pose.
void PhysicsSystem::syncMoved(bool forQuery) {
    for (size_t i = 0; i < followed_.size(); ++i) {
        Collider& c = *followed_[i];
        const uint64_t key = poseKey(c.object());
        if (key != c.poseKey_) syncStandalone(c, key, forQuery);
    }
    // rebuildObject removes from and appends to bodies_, so these rebuilds wait until the loop
    // over it has ended.
    std::vector<Rigidbody*> rescaled;
    for (Rigidbody* rb : bodies_) {
        const uint64_t key = poseKey(rb->object());
        if (key != rb->poseKey_) {
            // Members are built with the same scale, so the first stands for them all.
            if (!rb->members_.empty() && !sameScale(absScale(rb->object().transform()), rb->members_[0]->builtScale_))
                rescaled.push_back(rb);
            else
                syncBody(*rb, key, forQuery);
        }
        // Kinematic bodies are left out, as their velocity is a result of their movement. For a
        // body about to be rescaled, the new velocity goes into Bullet here and removeBody reads
        // it back, so the write survives the rebuild.
        if (!rb->isKinematic && rb->velocity != rb->lastVelocity_) {
            // The velocity field was written since the last step.
            rb->body_->setLinearVelocity(toBt(rb->velocity));
            rb->body_->activate(true);
            rb->lastVelocity_ = rb->velocity;
        }
    }
    for (Rigidbody* rb : rescaled) rebuildObject(rb->object());
}

void PhysicsSystem::writeBack() {
    for (Rigidbody* rb : bodies_) {
        btRigidBody* body = rb->body_.get();
        if (rb->isKinematic) {
            // Bullet worked this out from the body's last two poses, so for a kinematic body the
            // field is an output.
            rb->velocity = rb->lastVelocity_ = toVec(body->getLinearVelocity());
            continue;
        }
        if (!body->isActive()) {
            // Asleep: Bullet has zeroed its velocity; so does the field, unless written meanwhile.
            if (rb->velocity == rb->lastVelocity_) rb->velocity = rb->lastVelocity_ = Vec3(0);
            continue;
        }
        Transform& t = rb->object().transform();
        const btTransform& pose = body->getWorldTransform();
        t.setPosition(toVec(pose.getOrigin()));
        if (!rb->freezeRotation) t.setRotation(toQuat(pose.getRotation()));
        // Writing the transform changed the key. Without recording it, the next syncMoved would
        // treat the body's own motion as a teleport and keep waking it. Trigger colliders on the
        // object keep their old key, so they follow at the next sync.
        rb->poseKey_ = poseKey(rb->object());
        rb->velocity = rb->lastVelocity_ = toVec(body->getLinearVelocity());
    }
}

// The order matters: moved transforms go in first, the touches of the last step are cleared before
// Bullet reports new ones, and poses are written back before the hooks, which thus see the new
// positions.
void PhysicsSystem::step() {
    ++steps_;
    syncMoved(false);
    bullet_->dispatcher.touches.clear();
    // With zero substeps Bullet advances exactly once by the given time, without collecting
    // leftover time or interpolating.
    bullet_->world.stepSimulation(Time::kFixedStep, 0, Time::kFixedStep);
    writeBack();
    collectTriggerContacts();
    deliverTriggerEvents();
}

}  // namespace velmora
