// A scene object: name, tag, layer, active flag, transform, children and components. Objects are
// thin; behaviour lives in components. The World owns objects and runs their lifecycle.
#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/transform.h"

namespace velmora {

class Engine;
class Scene;
class SceneDocument;
class World;

// Where in its scene file an object's deferred subtree is described: the file and the JSON
// pointer's tokens ("objects", "9", "children", "4"), and the file as read when the scene
// loaded, while the scene manager keeps it (until another scene's load; after that the file is
// read again).
struct DeferredContent {
    std::string file;
    std::vector<std::string> pointer;
    std::weak_ptr<const SceneDocument> doc;
};

class SceneObject {
public:
    SceneObject(World& world, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Hooks of the subtree run at once (creation/enable or disable); reported to the trace.
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    SceneObject* parent() const { return parent_; }
    size_t childCount() const { return children_.size(); }
    SceneObject* child(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
    const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
    size_t siblingIndex() const;
    // Moves under `parent` (null: a root of this object's scene); keeps the world placement unless asked not to.
    void setParent(SceneObject* parent, bool keepWorldPlacement = true);
    // A descendant by a relative path of names ("Panel/OK"); null when absent.
    SceneObject* find(std::string_view relativePath) const;
    // "/Root/Child/Name".
    std::string path() const;
    // True while the object stands in for a hidden subtree of its scene file that is built when
    // it is first shown or looked into (docs/scene-format.md, "Hidden template instances").
    bool contentDeferred() const { return deferred_ != nullptr; }
    // Builds a deferred subtree now, inactive as described; nothing when there is none. Throws
    // SceneError when the file's description is refused.
    void ensureBuilt() const;
    bool isDescendantOf(const SceneObject* ancestor) const;

    template <class T>
    T* addComponent() {
        auto c = std::make_unique<T>();
        T* raw = c.get();
        attach(std::move(c), registeredType<T>());
        return raw;
    }
    // Adds a component of a registered type by its TypeInfo.
    Component* addComponent(const TypeInfo& type);
    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyQueued()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyQueued()) out.push_back(t);
        return out;
    }
    // Depth-first over this object and its descendants.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* getComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->parent_)
            if (T* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    Component* getComponent(const TypeInfo& type) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    Scene* scene() const { return scene_; }
    World& world() const { return world_; }
    Engine& engine() const;
    Handle handle() const { return handle_; }
    // Marked for destruction at the end of this frame.
    bool destroyQueued() const { return destroyQueued_; }

private:
    friend class World;
    friend class Component;
    friend class SceneLoader;
    template <class T>
    const TypeInfo& registeredType() const;
    void attach(std::unique_ptr<Component> c, const TypeInfo& type);

    World& world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyQueued_ = false;
    bool persistent_ = false;
    Transform transform_;
    SceneObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::unique_ptr<DeferredContent> deferred_;
    Handle handle_;
};

template <class T>
T* SceneObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (auto& c : children_)
        if (T* t = c->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
T* Component::getComponent() const {
    return object_->getComponent<T>();
}

}  // namespace velmora
