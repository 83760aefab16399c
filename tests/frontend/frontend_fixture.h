// Fixture for front-end tests: an engine with the UI, tween, animation, audio and render modules
// and the front end's types, a manual clock, the trace events of the run, and either an asset
// folder of its own (scenes written from JSON literals) or the game's real assets.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "frontend/experience.h"
#include "game_modules.h"
#include "platform/core/engine.h"
#include "platform/platform_modules.h"
#include "platform/ui/ui_queries.h"

namespace velmora::test {

class FrontendTest : public ::testing::Test {
protected:
    // With `assetRoot` empty the fixture makes a folder of its own, with a build list naming the
    // game's scenes and an empty scene file for each.
    explicit FrontendTest(std::string assetRoot = {})
        : ownRoot_(assetRoot.empty() ? makeRoot() : std::filesystem::path()),
          engine(registerAll(registry), EngineSettings{.assetRoot = assetRoot.empty() ? ownRoot_.string() : assetRoot}) {
        Experience::IsOnce = false;  // a new process, as far as the consent panel knows
        installModules(engine, platformModules(), {}, kPlatform);
        installModules(engine, gameModules(), {}, kGame);
        engine.trace().setCallback([this](const Json& j) { events.push_back(j); });
        if (!ownRoot_.empty()) {
            writeAsset("scenes/build.json",
                       R"({"scenes": ["Splash", "MainMenu", "LevelSelection", "GamePlay", "Tutorial", "Store"]})");
            for (const char* s : {"Splash", "MainMenu", "LevelSelection", "GamePlay", "Tutorial", "Store"})
                writeAsset(std::string("scenes/") + s + ".json", R"({"objects": []})");
            writeAsset("audio/Main.mixer.json", R"({"root": {"name": "Master", "children": [{"name": "Music"}, {"name": "Sounds"}]},
                                                   "parameters": {"Music": "Music", "BG_Sound": "Sounds"}})");
        }
        std::string error;
        EXPECT_TRUE(engine.scenes().loadBuildList(error)) << error;
    }
    ~FrontendTest() override {
        if (!ownRoot_.empty()) std::filesystem::remove_all(ownRoot_);
    }

    // The modules the front end uses, installed in the binary's order.
    static inline const ModuleNames kPlatform = {"core", "ui", "tween", "anim", "audio", "render", "adsdk"};
    static inline const ModuleNames kGame = {"ads", "frontend"};
    static TypeRegistry& registerAll(TypeRegistry& r) {
        registerModules(r, platformModules(), kPlatform);
        registerModules(r, gameModules(), kGame);
        return r;
    }

    void writeAsset(const std::string& rel, const std::string& text) {
        std::filesystem::create_directories((ownRoot_ / rel).parent_path());
        std::ofstream(ownRoot_ / rel) << text;
    }
    // Writes a scene from a JSON literal and makes it the active scene (creation hooks run).
    void loadScene(const std::string& name, const std::string& json) {
        writeAsset("scenes/" + name + ".json", json);
        engine.scenes().loadNow(name);
    }
    SceneObject& at(const std::string& path) {
        SceneObject* o = engine.world().findByPath(path);
        if (!o) throw std::runtime_error("no object at " + path);
        return *o;
    }
    bool shown(const std::string& path) { return at(path).activeInHierarchy(); }
    template <class T>
    T& component(const std::string& path) {
        T* c = at(path).getComponent<T>();
        if (!c) throw std::runtime_error("no such component at " + path);
        return *c;
    }
    void step(double dt = 1.0 / 60) { engine.frame(dt); }
    void frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) engine.frame(dt);
    }
    // Runs frames of `dt` for `seconds` of unscaled time.
    void run(double seconds, double dt = 1.0 / 60) {
        for (double t = 0; t < seconds - 1e-9; t += dt) engine.frame(dt);
    }
    // A click as a finger makes it: down on the element's centre in one frame, up in the next.
    void click(const std::string& path) {
        auto p = uiScreenPoint(at(path));
        ASSERT_TRUE(p) << path << " is not a UI element";
        engine.input().pointerDown(*p);
        step();
        engine.input().pointerUp();
        step();
    }
    void pressKey(const char* key) {
        engine.input().keyTap(key);
        step();
        step();
    }
    int count(const std::string& ev) const {
        int n = 0;
        for (auto& e : events) n += e["ev"] == ev;
        return n;
    }
    // The keys written, in order.
    std::vector<std::string> prefKeysWritten() const {
        std::vector<std::string> out;
        for (auto& e : events)
            if (e["ev"] == "pref") out.push_back(e["key"]);
        return out;
    }
    // Actions asked of the audio source at `path`, in order ("play", "stop", "pause").
    std::vector<std::string> audioActions(const std::string& path) const {
        std::vector<std::string> out;
        for (auto& e : events)
            if (e["ev"] == "audio" && e["path"] == path) out.push_back(e["action"]);
        return out;
    }
    std::vector<std::string> scenesLoaded() const {
        std::vector<std::string> out;
        for (auto& e : events)
            if (e["ev"] == "scene") out.push_back(e["name"]);
        return out;
    }
    int logCount(const std::string& text) {
        int n = 0;
        for (auto& l : engine.log().lines()) n += l.message.find(text) != std::string::npos;
        return n;
    }

private:
    static std::filesystem::path makeRoot() {
        static int n = 0;
        auto p = std::filesystem::temp_directory_path() /
                 ("velmora-frontend-test-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
        std::filesystem::create_directories(p);
        return p;
    }
    std::filesystem::path ownRoot_;

protected:
    TypeRegistry registry;
    Engine engine;
    std::vector<Json> events;
};

}  // namespace velmora::test
