// Scene loading.
#include "platform/core/scene_manager.h"

#include "platform/core/engine.h"
#include "platform/core/scene_document.h"
#include "platform/core/scene_loader.h"

namespace velmora {

// Turns a name or index from the build list into the running scene. The load overloads only check
// a request and store its index in pending_; applyPending later hands it to build, while loadNow
// goes there directly. build reads the file and constructs all roots before it touches the World,
// so a SceneError from either step leaves the running scene in place. applyPending logs that
// error, whereas loadNow lets it reach the caller.
bool SceneManager::loadBuildList(std::string& error) {
    try {
        Json doc = engine_.assets().readJson("scenes/build.json");
        if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array()) {
            error = "scenes/build.json: /scenes: expected an array of scene names";
            return false;
        }
        std::vector<std::string> names;
        for (size_t i = 0; i < doc["scenes"].size(); ++i) {
            if (!doc["scenes"][i].is_string()) {
                error = "scenes/build.json: /scenes/" + std::to_string(i) + ": expected a scene name";
                return false;
            }
            names.push_back(doc["scenes"][i].get<std::string>());
        }
        // Assigned only after every entry has passed, so a refused file leaves the earlier list as
        // it was.
        buildList_ = std::move(names);
        return true;
    } catch (const SceneError& e) {
        error = e.what();
        return false;
    }
}

int SceneManager::buildIndexOf(const std::string& name) const {
    // With duplicate names the lowest index wins.
    for (size_t i = 0; i < buildList_.size(); ++i)
        if (buildList_[i] == name) return static_cast<int>(i);
    return -1;
}

bool SceneManager::load(const std::string& name) {
    const int index = buildIndexOf(name);
    if (index < 0) {
        engine_.log().error("scene \"" + name + "\" is not in the build list");
        return false;
    }
    // A later request before applyPending overwrites this one, so only the last index stored is
    // loaded.
    pending_ = index;
    return true;
}

bool SceneManager::load(int index) {
    if (index < 0 || index >= static_cast<int>(buildList_.size())) {
        engine_.log().error("no scene with build index " + std::to_string(index));
        return false;
    }
    pending_ = index;
    return true;
}

void SceneManager::loadNow(const std::string& name) {
    const int index = buildIndexOf(name);
    if (index < 0) throw SceneError("scenes/build.json", "/scenes", "scene \"" + name + "\" is not in the build list");
    build(name, index);
}

const std::string& SceneManager::activeName() const { return engine_.world().activeScene().name; }
int SceneManager::activeIndex() const { return engine_.world().activeScene().buildIndex; }

void SceneManager::applyPending() {
    if (!pending_) return;
    const int index = *pending_;
    // Cleared before building, so that a refused scene is not tried again every frame and a load
    // requested by a loaded_ listener stays for the next call.
    pending_.reset();
    try {
        build(buildList_[index], index);
    } catch (const SceneError& e) {
        engine_.log().error(std::string("scene refused: ") + e.what());
    }
}

void SceneManager::build(const std::string& name, int index) {
    const std::string file = "scenes/" + name + ".json";
    // Kept for the scene's hidden parts, so that showing one does not parse the file again. A
    // reload of the same scene (next level, retry) builds from it too while the file is unchanged.
    std::shared_ptr<const SceneDocument> earlier;
    if (activeFile_ == file) earlier = std::move(activeDoc_);
    activeDoc_.reset();
    const std::shared_ptr<const SceneDocument> doc = SceneDocument::read(engine_.assets(), file, std::move(earlier));
    SceneLoader loader(engine_);
    std::vector<std::unique_ptr<SceneObject>> roots;
    try {
        roots = loader.buildScene(file, doc);
    } catch (const SceneError& e) {
        throw e.within(file);
    }
    // Deferred objects refer to the document weakly; this member keeps it alive after the function
    // returns. It is set only once the build has succeeded, so after a refusal it stays empty and
    // the next load has no earlier document to reuse.
    activeDoc_ = doc;
    activeFile_ = file;
    World& world = engine_.world();
    Scene& scene = world.replaceActiveScene(name, index);
    world.bringSceneToLife(std::move(roots), scene);
    engine_.trace().emit("scene", {{"name", name}, {"index", index}});
    loaded_.emit(scene);
}

}  // namespace velmora
