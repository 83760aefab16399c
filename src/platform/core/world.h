// The world: every live scene object, the lifecycle of their components (creation, enable,
// start, disable, destroy), the per-frame hook lists and deferred destruction. Per-frame work
// follows what is active: inactive objects' components are on no hook list.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

namespace velmora {

class Engine;

class World {
public:
    explicit World(Engine& engine);
    ~World();

    Engine& engine() const { return engine_; }
    HandleTable& handles() { return handles_; }

    // A new, active object with no components: a root of the active scene, or a child of `parent`.
    SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
    // An object that is not yet alive: hooks do not run until bringToLife (scene and template loading).
    std::unique_ptr<SceneObject> makeDetachedObject(std::string name);
    // Adds a built tree as a root of `scene` (or under `parent`) and runs the creation hooks of
    // whatever in it is active.
    SceneObject& bringToLife(std::unique_ptr<SceneObject> root, Scene& scene, SceneObject* parent = nullptr);
    // Moves the components and children of `built` (a detached tree built from the description
    // that `holder` stood for) onto `holder`; `built` is left empty. No hooks run.
    void adoptContent(SceneObject& holder, std::unique_ptr<SceneObject> built);
    // Adds all roots of a loaded scene first, then runs their creation hooks in order, so that
    // every hook sees the whole scene.
    void bringSceneToLife(std::vector<std::unique_ptr<SceneObject>> roots, Scene& scene);

    // Destruction happens at the end of the frame; until then the object still reads as present.
    void destroy(SceneObject& object);
    void destroy(Component& component);
    // Keeps a root object (and its subtree) across scene loads.
    void keepAcrossLoads(SceneObject& object);

    Scene& activeScene() { return *active_; }
    Scene& keptScene() { return *kept_; }
    // Destroys every object, kept ones included, with their hooks (the engine shutting down, so
    // that singletons and other registrations are cleared).
    void destroyEverything();
    // Replaces the active scene: every object of the old one is destroyed now (hooks run).
    Scene& replaceActiveScene(std::string name, int buildIndex);

    // "/Root/Child" from a root of the active scene or of the kept objects.
    SceneObject* findByPath(std::string_view path) const;
    // Every active object with `tag`, in scene order.
    std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
    SceneObject* findWithTag(std::string_view tag) const;
    // Depth-first over the active scene, then the kept objects; stop by returning false.
    void forEachObject(const std::function<bool(SceneObject&)>& fn) const;
    template <class T>
    T* findComponent(bool includeInactive = false) const {
        T* found = nullptr;
        forEachObject([&](SceneObject& o) {
            if (!includeInactive && !o.activeInHierarchy()) return true;
            found = o.getComponent<T>();
            return found == nullptr;
        });
        return found;
    }

    // ---- frame passes (called by the engine) ---------------------------------------------
    void runStartHooks();
    void runHookPass(HookBit hook);
    void flushDestroys();
    size_t hookListSize(HookBit hook) const;
    size_t objectCount() const { return objectCount_; }

    // ---- used by SceneObject and Component -----------------------------------------------
    void objectActiveChanged(SceneObject& o);
    void componentEnabledChanged(Component& c);
    void componentAttached(Component& c);
    void registerObject(SceneObject& o);
    void unregisterObject(SceneObject& o);

private:
    struct HookList {
        std::vector<Component*> items;
        bool dirty = false;
    };
    static int hookIndex(HookBit h);

    void enterHierarchy(SceneObject& o);
    void leaveHierarchy(SceneObject& o);
    void enableComponent(Component& c);
    void disableComponent(Component& c);
    void joinHookLists(Component& c);
    void leaveHookLists(Component& c);
    void destroyNow(SceneObject& o);
    // Destroys every root `scene` holds now, in scene order, with their hooks.
    void destroyRoots(Scene& scene);
    void destroyComponentNow(Component& c);
    void releaseTree(SceneObject& o);
    void setSceneRecursive(SceneObject& o, Scene* s);
    bool parentChainActive(const SceneObject& o) const;

    Engine& engine_;
    HandleTable handles_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> kept_;
    HookList hooks_[kHookListCount];
    std::vector<Handle> startQueue_;
    std::vector<Handle> destroyObjects_;
    std::vector<Handle> destroyComponents_;
    size_t objectCount_ = 0;
};

}  // namespace velmora
