// Builds scene objects from scene files and template objects (docs/scene-format.md). Objects
// are built detached, with no hooks run, and every reference is resolved after the whole tree
// exists; any fault refuses the whole file with its path, JSON pointer and reason.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/asset_store.h"
#include "platform/core/value_type.h"

namespace velmora {

class Engine;
class SceneDocument;
class SceneObject;
struct DeferredContent;

class SceneLoader : public ReadContext {
public:
    // Limits that keep a hostile file from exhausting the stack or memory (docs/scene-format.md).
    static constexpr int kMaxNesting = 100;              // levels of children below a root
    static constexpr long kMaxPartsPerLoad = 250'000;    // objects plus components in one load

    explicit SceneLoader(Engine& engine);

    // The root objects of a scene document. Throws SceneError.
    std::vector<std::unique_ptr<SceneObject>> buildScene(const std::string& file, const Json& doc);
    // The same from a scene file read by SceneDocument (kept by the caller): its hidden template
    // instances stand as their roots and are built from it when first shown.
    std::vector<std::unique_ptr<SceneObject>> buildScene(const std::string& file, std::shared_ptr<const SceneDocument> doc);
    // One object tree from a template object. Throws SceneError.
    std::unique_ptr<SceneObject> buildTemplate(const Prefab& prefab);
    // Builds what `holder` stood for, from its description read again from the scene file, and
    // resolves its references against the live world. Throws SceneError.
    void buildDeferred(SceneObject& holder, const DeferredContent& content);
    // A template description of a live object tree: references inside it become "~" paths so
    // that a copy refers to its own parts.
    static Json describeTree(const SceneObject& root);

    // ReadContext
    [[noreturn]] void fail(const std::string& reason) override;
    void deferReference(const std::string& path, std::function<std::string(SceneObject*)> assign) override;
    std::shared_ptr<Asset> loadAsset(std::type_index type, const std::string& path) override;
    void push(const std::string& token) override { pointer_.push_back(token); }
    void pop() override { pointer_.pop_back(); }
    const TypeRegistry& registry() const override;

private:
    struct Pending {
        std::string path;
        SceneObject* holder;
        SceneObject* templateRoot;
        std::function<std::string(SceneObject*)> assign;
        std::string file;
        std::string pointer;
    };

    template <class Fn>
    auto guarded(Fn&& fn);
    std::vector<std::unique_ptr<SceneObject>> buildSceneChecked(const Json& doc);
    std::unique_ptr<SceneObject> buildTemplateChecked(const Prefab& prefab);
    void countPart();
    std::unique_ptr<SceneObject> build(const Json& desc, SceneObject* templateRoot, int depth);
    std::unique_ptr<SceneObject> buildFromTemplate(const Json& desc, int depth);
    std::unique_ptr<SceneObject> deferredInstance(const Json& desc);
    void buildDeferredChecked(SceneObject& holder, const DeferredContent& content, const SceneDocument& doc);
    void applyProperties(SceneObject& o, const Json& desc);
    void addComponents(SceneObject& o, const Json& list, SceneObject* templateRoot);
    void applyOverrides(SceneObject& root, const Json& overrides);
    void addChildren(SceneObject& o, const Json& list, SceneObject* templateRoot, int depth);
    void resolveAll(const std::vector<SceneObject*>& roots);
    SceneObject* resolvePath(const Pending& p) const;
    std::string pointerText() const;

    Engine& engine_;
    std::string file_;
    // Set while building a scene file's own objects: its hidden template instances are deferred.
    std::string deferringFile_;
    std::shared_ptr<const SceneDocument> deferringDoc_;
    std::vector<std::string> pointer_;
    SceneObject* holder_ = nullptr;
    SceneObject* templateRoot_ = nullptr;
    std::vector<Pending> pending_;
    std::map<std::string, std::vector<SceneObject*>, std::less<>> rootsByName_;
    long parts_ = 0;
    int nesting_ = 0;
};

}  // namespace velmora
