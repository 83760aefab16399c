// Scene object lifecycle and the per-frame hook lists.
#include "platform/core/world.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace velmora {

// Owns the active scene and the scene kept across loads, and takes components through creation,
// enabling, start, per-frame hooks and destruction. Objects are built detached, then linked into a
// scene and entered, which runs onCreate and onEnable and queues the first onStart. runStartHooks
// drains that queue and adds components to the per-hook lists that runHookPass walks. destroy only
// queues; flushDestroys does the work. Hooks may change the world while it is being walked, so
// queues hold handles that are resolved again before use, and activation code tests its flags
// again after a hook.
World::World(Engine& engine)
    : engine_(engine), active_(std::make_unique<Scene>()), kept_(std::make_unique<Scene>()) {
    kept_->name = "KeptAcrossLoads";
    kept_->keptAcrossLoads = true;
}

World::~World() {
    // Tear down without hooks: the engine is going away.
    for (auto& h : hooks_) h.items.clear();
    // Clearing the roots here frees the object trees while the world's other members still exist.
    active_->roots.clear();
    kept_->roots.clear();
}

// The result indexes both hooks_ and each component's hookSlot_, so the two must use the same
// numbering.
int World::hookIndex(HookBit h) {
    switch (h) {
        case kHookPhysicsStep: return 0;
        case kHookUpdate: return 1;
        case kHookLateUpdate: return 2;
        case kHookEventPass: return 3;
    }
    return 0;
}

void World::registerObject(SceneObject& o) {
    o.handle_ = handles_.allocate(&o);
    ++objectCount_;
}

// releaseTree calls this while the object's memory still exists, so its handle is given up before
// the object is freed.
void World::unregisterObject(SceneObject& o) {
    handles_.release(o.handle_);
    --objectCount_;
}

SceneObject& World::createObject(std::string name, SceneObject* parent) {
    auto o = makeDetachedObject(std::move(name));
    // A given parent must already belong to a scene, because its scene pointer is dereferenced
    // here.
    return bringToLife(std::move(o), parent ? *parent->scene() : *active_, parent);
}

std::unique_ptr<SceneObject> World::makeDetachedObject(std::string name) {
    return std::make_unique<SceneObject>(*this, std::move(name));
}

void World::setSceneRecursive(SceneObject& o, Scene* s) {
    o.scene_ = s;
    for (auto& c : o.children_) setSceneRecursive(*c, s);
}

SceneObject& World::bringToLife(std::unique_ptr<SceneObject> root, Scene& scene, SceneObject* parent) {
    SceneObject& ref = *root;
    // The parent's scene wins over the scene argument, so a tree never spans two scenes.
    Scene* target = parent ? parent->scene_ : &scene;
    setSceneRecursive(ref, target);
    if (parent) {
        ref.parent_ = parent;
        parent->children_.push_back(std::move(root));
    } else {
        ref.parent_ = nullptr;
        target->roots.push_back(std::move(root));
    }
    // Entered last, so hooks already see the final parent and scene. Under an inactive parent
    // nothing runs until the parent is entered.
    if (ref.activeSelf_ && parentChainActive(ref)) enterHierarchy(ref);
    return ref;
}

// Links all roots before entering the first, so a hook on the first root can already find the last
// one.
void World::bringSceneToLife(std::vector<std::unique_ptr<SceneObject>> roots, Scene& scene) {
    std::vector<Handle> handles;
    for (auto& r : roots) {
        setSceneRecursive(*r, &scene);
        r->parent_ = nullptr;
        handles.push_back(r->handle_);
        scene.roots.push_back(std::move(r));
    }
    for (const Handle& h : handles) {
        // Hooks of an earlier root may have destroyed, deactivated or already entered this one, so
        // the handle is resolved again and the flags are tested now.
        auto* o = static_cast<SceneObject*>(h.resolve());
        if (o && o->activeSelf_ && !o->activeInHierarchy_ && !o->destroyQueued_) enterHierarchy(*o);
    }
}

// Moves components and children behind those the holder already has, and runs no hooks.
void World::adoptContent(SceneObject& holder, std::unique_ptr<SceneObject> built) {
    for (auto& c : built->components_) {
        c->object_ = &holder;
        holder.components_.push_back(std::move(c));
    }
    // The moved-from entries are null; dropping them leaves the temporary object empty before it
    // is destroyed.
    built->components_.clear();
    for (auto& child : built->children_) {
        child->parent_ = &holder;
        setSceneRecursive(*child, holder.scene_);
        holder.children_.push_back(std::move(child));
    }
    built->children_.clear();
}

bool World::parentChainActive(const SceneObject& o) const {
    // One level is enough, because the parent's flag already accounts for its own ancestors. A
    // root is active as soon as it has a scene.
    if (o.parent_) return o.parent_->activeInHierarchy_;
    return o.scene_ != nullptr;
}

// ---- activation -------------------------------------------------------------------------

void World::objectActiveChanged(SceneObject& o) {
    // Compares the wanted state with the current one, so a repeated call does nothing. An object
    // queued for destruction can only leave.
    const bool should = o.activeSelf_ && !o.destroyQueued_ && parentChainActive(o);
    if (should && !o.activeInHierarchy_) enterHierarchy(o);
    else if (!should && o.activeInHierarchy_) leaveHierarchy(o);
}

void World::enterHierarchy(SceneObject& o) {
    // A hidden subtree is built the first time it is shown.
    o.ensureBuilt();
    // Set before any hook runs: a hook that deactivates the object clears it, and the tests below
    // then stop this walk.
    o.activeInHierarchy_ = true;
    // Index loops: hooks may add components or children, or deactivate this object again.
    for (size_t i = 0; i < o.components_.size(); ++i) {
        // The reference survives growth of the vector, which holds pointers to components and not
        // the components themselves.
        Component& c = *o.components_[i];
        if (c.destroyQueued_) continue;
        if (!c.created_) {
            // Set before the call so that a nested activation cannot run onCreate a second time.
            c.created_ = true;
            c.onCreate();
            if (!o.activeInHierarchy_) return;
        }
        if (c.enabled_ && !c.live_) enableComponent(c);
        if (!o.activeInHierarchy_) return;
    }
    for (size_t i = 0; i < o.children_.size(); ++i) {
        SceneObject& ch = *o.children_[i];
        // A hook may already have entered this child; the flag keeps it from being entered twice.
        if (ch.activeSelf_ && !ch.activeInHierarchy_ && !ch.destroyQueued_) enterHierarchy(ch);
        if (!o.activeInHierarchy_) return;
    }
}

// Leaves activeSelf_, created_ and started_ alone, so entering again restores the same children
// without repeating onCreate or onStart.
void World::leaveHierarchy(SceneObject& o) {
    if (!o.activeInHierarchy_) return;
    // Cleared before the hooks, which also stops an enterHierarchy call still running on this
    // object.
    o.activeInHierarchy_ = false;
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (c.live_) disableComponent(c);
        // Timed routines stop for good when their object goes inactive.
        c.stopAllRoutines();
    }
    for (size_t i = 0; i < o.children_.size(); ++i) leaveHierarchy(*o.children_[i]);
}

void World::componentEnabledChanged(Component& c) {
    SceneObject& o = *c.object_;
    // On an inactive object the change waits: enterHierarchy reads enabled_ when the object is
    // next shown.
    if (!o.activeInHierarchy_ || c.destroyQueued_) return;
    if (c.enabled_ && !c.live_) {
        // Reached when another component's hook enables this one before enterHierarchy has got to
        // it.
        if (!c.created_) {
            c.created_ = true;
            c.onCreate();
        }
        // Tested again because onCreate may have disabled the component or deactivated its object.
        if (c.enabled_ && !c.live_ && o.activeInHierarchy_) enableComponent(c);
    } else if (!c.enabled_ && c.live_) {
        disableComponent(c);
    }
}

void World::componentAttached(Component& c) {
    SceneObject& o = *c.object_;
    // created_ stays as it is here, so enterHierarchy runs onCreate later.
    if (!o.activeInHierarchy_) return;
    c.created_ = true;
    c.onCreate();
    if (c.enabled_ && !c.live_ && o.activeInHierarchy_ && !c.destroyQueued_) enableComponent(c);
}

void World::enableComponent(Component& c) {
    // Set before onEnable so that a component disabling itself there goes through
    // disableComponent, which the next test notices.
    c.live_ = true;
    c.onEnable();
    if (!c.live_) return;
    if (c.started_) {
        // A component that has started rejoins at once; a new one waits for runStartHooks.
        // startQueued_ keeps it to one queue entry if it is disabled and enabled again before that
        // pass.
        joinHookLists(c);
    } else if (!c.startQueued_) {
        c.startQueued_ = true;
        startQueue_.push_back(c.handle_);
    }
}

void World::disableComponent(Component& c) {
    c.live_ = false;
    // Leaves the lists before onDisable, so a component disabled in mid-pass gets no further call
    // from that pass.
    leaveHookLists(c);
    c.onDisable();
}

void World::joinHookLists(Component& c) {
    const uint32_t mask = c.type_ ? c.type_->hooks : 0;
    for (HookBit h : {kHookPhysicsStep, kHookUpdate, kHookLateUpdate, kHookEventPass}) {
        if (!(mask & h)) continue;
        const int k = hookIndex(h);
        // A slot of -1 means not listed; otherwise it is the component's index in items. With five
        // entries present, the next component gets slot 5.
        if (c.hookSlot_[k] >= 0) continue;
        c.hookSlot_[k] = static_cast<int>(hooks_[k].items.size());
        hooks_[k].items.push_back(&c);
    }
}

void World::leaveHookLists(Component& c) {
    for (int k = 0; k < kHookListCount; ++k) {
        if (c.hookSlot_[k] < 0) continue;
        // Emptied, not erased: a running pass keeps valid indices, and the other components' slots
        // stay correct until runHookPass compacts the list.
        hooks_[k].items[c.hookSlot_[k]] = nullptr;
        hooks_[k].dirty = true;
        c.hookSlot_[k] = -1;
    }
}

// ---- frame passes -------------------------------------------------------------------------

void World::runStartHooks() {
    // Components queued while this pass runs start in the next frame's pass.
    std::vector<Handle> queue;
    queue.swap(startQueue_);
    for (const Handle& h : queue) {
        auto* c = static_cast<Component*>(h.resolve());
        if (!c) continue;
        // Cleared even when the start is skipped, so a component disabled before its first start
        // can be queued again when enabled.
        c->startQueued_ = false;
        if (c->started_ || !c->live_) continue;
        c->started_ = true;
        c->onStart();
        // onStart may have disabled the component. If it was also enabled again there, it is
        // already listed, and the slot test prevents a duplicate.
        if (c->live_) joinHookLists(*c);
    }
}

void World::runHookPass(HookBit hook) {
    HookList& list = hooks_[hookIndex(hook)];
    // Snapshot the length: components that join during the pass run from the next pass on.
    const size_t n = list.items.size();
    for (size_t i = 0; i < n; ++i) {
        // Read by index each time, because a component joining during the pass may make the vector
        // reallocate.
        Component* c = list.items[i];
        if (!c) continue;
        switch (hook) {
            case kHookPhysicsStep: c->onPhysicsStep(); break;
            case kHookUpdate: c->onUpdate(); break;
            case kHookLateUpdate: c->onLateUpdate(); break;
            case kHookEventPass: c->onEventPass(); break;
        }
    }
    if (list.dirty) {
        const int k = hookIndex(hook);
        auto& items = list.items;
        // Compaction waits until the loop is over. A, null, C becomes A, C, and the slot of C
        // changes from 2 to 1.
        items.erase(std::remove(items.begin(), items.end(), nullptr), items.end());
        for (size_t i = 0; i < items.size(); ++i) items[i]->hookSlot_[k] = static_cast<int>(i);
        list.dirty = false;
    }
}

size_t World::hookListSize(HookBit hook) const {
    const auto& items = hooks_[hookIndex(hook)].items;
    // Entries emptied since the last compaction are not counted.
    return static_cast<size_t>(std::count_if(items.begin(), items.end(), [](Component* c) { return c != nullptr; }));
}

// ---- destruction ---------------------------------------------------------------------------

void World::destroy(SceneObject& o) {
    // Only the first call queues the object, which stays linked in its tree until the flush.
    if (o.destroyQueued_) return;
    o.destroyQueued_ = true;
    destroyObjects_.push_back(o.handle_);
}

void World::destroy(Component& c) {
    if (c.destroyQueued_) return;
    c.destroyQueued_ = true;
    destroyComponents_.push_back(c.handle_);
}

void World::flushDestroys() {
    // Hooks that run here may destroy more; keep going until nothing is queued.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        std::vector<Handle> comps, objs;
        // Swapped out so that hooks can queue more without changing the vectors being walked.
        comps.swap(destroyComponents_);
        objs.swap(destroyObjects_);
        // Components go before objects, so one whose object is also queued is removed singly first
        // and releaseTree no longer meets it.
        for (const Handle& h : comps)
            if (auto* c = static_cast<Component*>(h.resolve())) destroyComponentNow(*c);
        // If a parent and its child are both queued and the parent goes first, the child's handle
        // has been released and is skipped.
        for (const Handle& h : objs)
            if (auto* o = static_cast<SceneObject*>(h.resolve())) destroyNow(*o);
    }
}

void World::destroyComponentNow(Component& c) {
    SceneObject& o = *c.object_;
    if (c.live_) disableComponent(c);
    c.stopAllRoutines();
    c.cancelAllScheduled();
    // A component that never ran onCreate gets no onDestroy either.
    if (c.created_) c.onDestroy();
    handles_.release(c.handle_);
    auto& list = o.components_;
    // Searched after the hooks, which may have changed the list; erasing the entry frees the
    // component.
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
    if (it != list.end()) list.erase(it);
}

// Runs onDestroy and releases handles, parents before children, but frees no memory; destroyNow
// does that afterwards.
void World::releaseTree(SceneObject& o) {
    for (auto& c : o.components_) {
        c->stopAllRoutines();
        c->cancelAllScheduled();
        if (c->created_) {
            // Cleared first so that onDestroy cannot run twice.
            c->created_ = false;
            c->onDestroy();
        }
        handles_.release(c->handle_);
    }
    for (size_t i = 0; i < o.children_.size(); ++i) releaseTree(*o.children_[i]);
    unregisterObject(o);
}

void World::destroyNow(SceneObject& o) {
    // The whole tree gets its onDisable calls before the first onDestroy, while it is still
    // complete.
    leaveHierarchy(o);
    // destroyRoots comes here without queueing; the flag keeps objectActiveChanged from showing
    // the object again during its hooks.
    o.destroyQueued_ = true;
    releaseTree(o);
    std::vector<std::unique_ptr<SceneObject>>* owner = nullptr;
    if (o.parent_) owner = &o.parent_->children_;
    else if (o.scene_) owner = &o.scene_->roots;
    if (!owner) return;
    // From the back: whole scenes are torn down last element first (destroyRoots).
    auto it = std::find_if(owner->rbegin(), owner->rend(), [&](auto& p) { return p.get() == &o; });
    if (it != owner->rend()) {
        // Take ownership out first: destructors must not run while the vector is being edited.
        std::unique_ptr<SceneObject> doomed = std::move(*it);
        // A reverse iterator's base() lies one past its element: for index 2 of three, it.base()
        // is the end and next(it).base() is index 2. The object itself is freed when doomed goes
        // out of scope.
        owner->erase(std::next(it).base());
    }
}

void World::keepAcrossLoads(SceneObject& object) {
    // Whole trees move, so calling this on a child keeps its root and everything under it.
    SceneObject* root = &object;
    while (root->parent_) root = root->parent_;
    if (root->scene_ == kept_.get() || !root->scene_) return;
    auto& roots = root->scene_->roots;
    auto it = std::find_if(roots.begin(), roots.end(), [&](auto& p) { return p.get() == root; });
    if (it == roots.end()) return;
    // Only ownership moves: the object keeps its address and handle, and no hooks run.
    std::unique_ptr<SceneObject> moved = std::move(*it);
    roots.erase(it);
    setSceneRecursive(*moved, kept_.get());
    moved->persistent_ = true;
    kept_->roots.push_back(std::move(moved));
}

void World::destroyRoots(Scene& scene) {
    std::vector<Handle> roots;
    for (auto& r : scene.roots) roots.push_back(r->handle_);
    // Each root leaves the vector as it is destroyed, in scene order. Kept back to front
    // meanwhile, the next one to go is always the last, so removing it shifts nothing: erasing
    // from the front would make tearing down a scene quadratic in its number of roots.
    std::reverse(scene.roots.begin(), scene.roots.end());
    // Roots A, B, C now stand as C, B, A, so A is destroyed first and removed from the back.
    // Handles are used because a hook may already have destroyed a later root.
    for (const Handle& h : roots)
        if (auto* o = static_cast<SceneObject*>(h.resolve())) destroyNow(*o);
    std::reverse(scene.roots.begin(), scene.roots.end());
}

void World::destroyEverything() {
    for (Scene* s : {active_.get(), kept_.get()}) destroyRoots(*s);
    // Finishes what was queued by hooks during the teardown.
    flushDestroys();
}

// Reuses the same Scene object, so its address does not change, and leaves the kept scene alone.
Scene& World::replaceActiveScene(std::string name, int buildIndex) {
    // Destroy the old scene's objects with their hooks, in scene order.
    destroyRoots(*active_);
    flushDestroys();
    active_->roots.clear();
    active_->name = std::move(name);
    active_->buildIndex = buildIndex;
    return *active_;
}

// ---- queries --------------------------------------------------------------------------------

static bool visit(SceneObject& o, const std::function<bool(SceneObject&)>& fn) {
    // False ends the entire walk, as each level passes it up.
    if (!fn(o)) return false;
    for (size_t i = 0; i < o.childCount(); ++i)
        if (!visit(*o.child(i), fn)) return false;
    return true;
}

// Visits the active scene before the kept one, parents before children. Inactive and queued
// objects are included, so callers filter.
void World::forEachObject(const std::function<bool(SceneObject&)>& fn) const {
    for (Scene* s : {active_.get(), kept_.get()})
        for (size_t i = 0; i < s->roots.size(); ++i)
            if (!visit(*s->roots[i], fn)) return;
}

SceneObject* World::findByPath(std::string_view path) const {
    if (path.empty() || path[0] != '/') return nullptr;
    path.remove_prefix(1);
    const size_t slash = path.find('/');
    // "/Room/Lamp/Bulb" gives root "Room" and rest "Lamp/Bulb". For "/Room" there is no second
    // slash, so the rest is empty and the root itself is the answer.
    const std::string_view rootName = path.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    for (Scene* s : {active_.get(), kept_.get()})
        for (auto& r : s->roots) {
            if (r->name() != rootName || r->destroyQueued()) continue;
            if (rest.empty()) {
                r->ensureBuilt();
                return r.get();
            }
            // Roots may share a name: when the rest is not found under this one, the search goes
            // on.
            if (SceneObject* found = r->find(rest)) return found;
        }
    return nullptr;
}

std::vector<SceneObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    forEachObject([&](SceneObject& o) {
        if (o.activeInHierarchy() && o.tag() == tag && !o.destroyQueued()) out.push_back(&o);
        // Returning true keeps the walk going, so all matches are collected in visiting order.
        return true;
    });
    return out;
}

SceneObject* World::findWithTag(std::string_view tag) const {
    SceneObject* found = nullptr;
    forEachObject([&](SceneObject& o) {
        if (o.activeInHierarchy() && o.tag() == tag && !o.destroyQueued()) found = &o;
        // Ends the walk at the first match.
        return found == nullptr;
    });
    return found;
}

}  // namespace velmora
