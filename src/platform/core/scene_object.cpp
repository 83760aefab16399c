// Scene objects and transforms.
#include "platform/core/scene_object.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/scene_loader.h"
#include "platform/core/world.h"

namespace velmora {

// Maintains the object tree and works out placement from it. An object in a scene is owned by its
// parent's children_ or, as a root, by the scene's roots; parent_ and scene_ are plain back
// pointers that must change together with the owning list. Transforms store local values only, so
// world values are computed on demand by walking up the parents, and the world setters convert
// back through the parent. Activity changes and new components are reported to the World. A
// deferred subtree is filled in by SceneLoader when find or another caller asks for it.
SceneObject::SceneObject(World& world, std::string name) : world_(world), name_(std::move(name)), transform_(*this) {
    world_.registerObject(*this);
}

SceneObject::~SceneObject() {
    // Children and components go without hooks; World::destroy is the way to end an object.
    children_.clear();
    components_.clear();
    // Skipped when the handle no longer resolves to this object, so an entry that is already gone
    // is not unregistered again.
    if (handle_.resolve() == this) world_.unregisterObject(*this);
}

Engine& SceneObject::engine() const { return world_.engine(); }

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    Trace& trace = world_.engine().trace();
    // An object without a scene, such as one still being built detached, leaves no trace line.
    if (trace.enabled() && scene_) trace.emit("active", {{"path", path()}, {"value", active}});
    world_.objectActiveChanged(*this);
}

size_t SceneObject::siblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : (scene_ ? scene_->roots : children_);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return i;
    return 0;
}

bool SceneObject::isDescendantOf(const SceneObject* ancestor) const {
    // The walk starts at the object itself, so an object counts as its own descendant. setParent
    // relies on this to refuse a move under itself.
    for (const SceneObject* o = this; o; o = o->parent_)
        if (o == ancestor) return true;
    return false;
}

void SceneObject::setParent(SceneObject* newParent, bool keepWorldPlacement) {
    // A move into the object's own subtree would make a cycle that the upward walks never leave.
    if (newParent == parent_ || (newParent && newParent->isDescendantOf(this))) return;
    // Taken before relinking, because these getters follow parent_ and would give different values
    // afterwards.
    const Vec3 worldPos = transform_.position();
    const Quat worldRot = transform_.rotation();
    const Vec3 worldScale = transform_.lossyScale();

    std::vector<std::unique_ptr<SceneObject>>& from = parent_ ? parent_->children_ : scene_->roots;
    auto it = std::find_if(from.begin(), from.end(), [&](auto& p) { return p.get() == this; });
    if (it == from.end()) return;
    // Ownership is taken out first; erasing the entry while it still held the pointer would
    // destroy this object.
    std::unique_ptr<SceneObject> self = std::move(*it);
    from.erase(it);
    const bool wasActive = activeInHierarchy_;
    parent_ = newParent;
    if (newParent) {
        scene_ = newParent->scene_;
        newParent->children_.push_back(std::move(self));
    } else {
        scene_->roots.push_back(std::move(self));
    }
    for (auto& c : children_) c->scene_ = scene_;
    if (keepWorldPlacement) {
        transform_.setPosition(worldPos);
        transform_.setRotation(worldRot);
        // World scale 6 under a parent of scale 2 gives local scale 3. The lower bound keeps a
        // parent scale of zero from causing a division by zero.
        const Vec3 ps = newParent ? newParent->transform_.lossyScale() : Vec3(1);
        transform_.setLocalScale(worldScale / glm::max(ps, Vec3(1e-6f)));
    }
    (void)wasActive;
    world_.objectActiveChanged(*this);
}

void SceneObject::ensureBuilt() const {
    if (!deferred_) return;
    // Building fills in what the object already stands for, so lookups through const objects may
    // do it; the description is taken first so that a refused one is not tried again.
    auto& self = const_cast<SceneObject&>(*this);
    // Emptying deferred_ first also makes a nested call during the build return at once instead of
    // starting a second one.
    std::unique_ptr<DeferredContent> content = std::move(self.deferred_);
    SceneLoader(engine()).buildDeferred(self, *content);
}

SceneObject* SceneObject::find(std::string_view relativePath) const {
    const SceneObject* cur = this;
    while (!relativePath.empty()) {
        // "Panel/OK" gives "Panel" with "OK" left over; the next round finds no slash, takes "OK"
        // and leaves nothing, which ends the loop.
        const size_t slash = relativePath.find('/');
        const std::string_view part = relativePath.substr(0, slash);
        relativePath = slash == std::string_view::npos ? std::string_view() : relativePath.substr(slash + 1);
        // Doubled, leading and trailing slashes are ignored, so "/Panel//OK" means the same as
        // "Panel/OK".
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            // ".." may climb above the starting object; stepping past a root gives null.
            cur = cur->parent_;
            if (!cur) return nullptr;
            continue;
        }
        // A deferred object has to be built before its children can be searched, so a lookup can
        // throw SceneError.
        cur->ensureBuilt();
        const SceneObject* next = nullptr;
        // Among siblings of the same name the first one not queued for destruction is taken.
        for (auto& c : cur->children_)
            if (c->name_ == part && !c->destroyQueued_) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        cur = next;
    }
    // What a path names is found as it was described, hidden parts included.
    cur->ensureBuilt();
    return const_cast<SceneObject*>(cur);
}

std::string SceneObject::path() const {
    std::vector<const SceneObject*> chain;
    for (const SceneObject* o = this; o; o = o->parent_) chain.push_back(o);
    std::string out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        out += '/';
        out += (*it)->name_;
    }
    return out;
}

Component* SceneObject::addComponent(const TypeInfo& type) {
    // A type without a create function cannot be added by TypeInfo, and the caller gets null.
    if (!type.create) return nullptr;
    auto c = type.create();
    Component* raw = c.get();
    attach(std::move(c), type);
    return raw;
}

void SceneObject::attach(std::unique_ptr<Component> c, const TypeInfo& type) {
    Component& ref = *c;
    ref.object_ = this;
    ref.type_ = &type;
    ref.handle_ = world_.handles().allocate(&ref);
    components_.push_back(std::move(c));
    // Called last, when the owner, type and handle are set and the component is already in the
    // list.
    world_.componentAttached(ref);
}

Component* SceneObject::getComponent(const TypeInfo& type) const {
    for (auto& c : components_)
        if (!c->destroyQueued_ && type.isInstance && type.isInstance(c.get())) return c.get();
    return nullptr;
}

// ---- transform ------------------------------------------------------------------------------

Mat4 Transform::localMatrix() const {
    // Translation times rotation times scale: a point is scaled first, then turned, then moved.
    // With scale 2 and position x = 10, an unrotated local x = 1 lands at 12.
    Mat4 m = glm::translate(Mat4(1), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

Mat4 Transform::localToWorld() const {
    Mat4 m = localMatrix();
    for (const SceneObject* p = owner_.parent(); p; p = p->parent()) m = p->transform().localMatrix() * m;
    return m;
}

Vec3 Transform::position() const {
    if (!owner_.parent()) return localPosition_;
    // The object's own rotation and scale do not move its origin, so only the parent's matrix is
    // applied.
    return Vec3(owner_.parent()->transform().localToWorld() * Vec4(localPosition_, 1));
}

Quat Transform::rotation() const {
    Quat q = localRotation_;
    for (const SceneObject* p = owner_.parent(); p; p = p->parent()) q = p->transform().localRotation_ * q;
    return q;
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    // Multiplied per axis without regard to rotation, so under a rotated parent with uneven scale
    // this is only an approximation.
    for (const SceneObject* p = owner_.parent(); p; p = p->parent()) s *= p->transform().localScale_;
    return s;
}

void Transform::setPosition(const Vec3& world) {
    if (!owner_.parent()) {
        setLocalPosition(world);
        return;
    }
    setLocalPosition(Vec3(owner_.parent()->transform().worldToLocal() * Vec4(world, 1)));
}

void Transform::setRotation(const Quat& world) {
    if (!owner_.parent()) {
        setLocalRotation(world);
        return;
    }
    // World rotation is the parent's times the local one, so the parent's inverse goes on the
    // left.
    setLocalRotation(glm::inverse(owner_.parent()->transform().rotation()) * world);
}

Vec3 Transform::transformPoint(const Vec3& local) const { return Vec3(localToWorld() * Vec4(local, 1)); }
Vec3 Transform::inverseTransformPoint(const Vec3& world) const { return Vec3(worldToLocal() * Vec4(world, 1)); }

void Transform::translate(const Vec3& delta, Space space) {
    // Both branches move by world units: in local space the delta is turned by the rotation but
    // not scaled.
    if (space == Space::World) setPosition(position() + delta);
    else setPosition(position() + rotation() * delta);
}

void Transform::rotate(const Vec3& eulerDegrees, Space space) {
    const Quat r = quatFromEulerDegrees(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Local) setLocalRotation(localRotation_ * r);
    else setRotation(r * rotation());
}

void Transform::rotateAround(const Vec3& point, const Vec3& axis, float degrees) {
    const Quat r = quatAngleAxis(degrees, axis);
    // The offset from the point is turned, then the orientation by the same rotation. An object at
    // x = 1 turned 180 degrees about the Y axis through the origin ends at x = -1.
    setPosition(point + r * (position() - point));
    setRotation(r * rotation());
}

void Transform::lookAt(const Vec3& target, const Vec3& up) {
    const Vec3 dir = target - position();
    // A target at the object's own position gives no direction, so the rotation is kept.
    if (glm::length(dir) < 1e-6f) return;
    // glm::quatLookAt looks down -Z; our forward is +Z.
    Vec3 f = glm::normalize(dir);
    Vec3 u = up;
    // An up vector nearly parallel to the view direction leaves the roll undefined, so another is
    // chosen: kVecUp, or kVecForward when the view itself is close to vertical.
    if (std::abs(glm::dot(f, glm::normalize(u))) > 0.9999f) u = std::abs(f.y) < 0.9f ? kVecUp : kVecForward;
    setRotation(glm::quatLookAtLH(f, u));
}

}  // namespace velmora
