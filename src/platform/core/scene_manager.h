// Scenes by name and build index. The build list (assets/scenes/build.json) gives each scene its
// index; a load is carried out at the end of the frame: the new scene is built first, so a
// refused file leaves the old scene running, then the old scene's objects are destroyed (objects
// kept across loads survive), the new objects get their creation hooks, and the scene-loaded
// notification goes out.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/subscription.h"

namespace velmora {

class Engine;
class Scene;
class SceneDocument;

class SceneManager {
public:
    explicit SceneManager(Engine& engine) : engine_(engine) {}

    // Reads assets/scenes/build.json. Returns false with `error` set when it cannot.
    bool loadBuildList(std::string& error);
    void setBuildList(std::vector<std::string> names) { buildList_ = std::move(names); }
    const std::vector<std::string>& buildList() const { return buildList_; }
    int buildIndexOf(const std::string& name) const;

    // Asks for a load at the end of this frame. A scene outside the build list is an error line
    // and returns false.
    bool load(const std::string& name);
    bool load(int buildIndex);
    // Loads at once (start-up). Throws SceneError when the file is refused.
    void loadNow(const std::string& name);

    const std::string& activeName() const;
    int activeIndex() const;
    bool loadPending() const { return pending_.has_value(); }
    // Carries out a requested load; called by the engine at the end of the frame.
    void applyPending();

    // Runs `fn` after every scene load until removed or until its owner is gone.
    Connection addLoadedListener(Owner owner, std::function<void(Scene&)> fn) {
        return loaded_.connect(std::move(owner), std::move(fn));
    }
    bool removeLoadedListener(Connection c) { return loaded_.disconnect(c); }

private:
    void build(const std::string& name, int index);

    Engine& engine_;
    std::vector<std::string> buildList_;
    std::optional<int> pending_;
    // The active scene's file as read, for its hidden parts and for reloads of the same scene;
    // dropped when another scene's load starts so that two read files never coexist.
    std::shared_ptr<const SceneDocument> activeDoc_;
    std::string activeFile_;
    Signal<Scene&> loaded_;
};

}  // namespace velmora
