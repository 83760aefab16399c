// Fixture for game tests: an engine with every platform module and the game's types installed,
// an asset folder of its own (so scene loads can be tested), scenes built from JSON literals, a
// manual clock, and the trace events of the run.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game_modules.h"
#include "platform/core/engine.h"
#include "platform/core/scene_loader.h"
#include "platform/platform_modules.h"

namespace velmora::test {

class GameTest : public ::testing::Test {
protected:
    GameTest() : GameTest(kPlatform, kGame) {}
    // A fixture of other modules (a kit's, say), still installed in the binary's order.
    GameTest(const ModuleNames& platform, const ModuleNames& game)
        : root_(makeRoot()), engine(registerAll(registry, platform, game), EngineSettings{.assetRoot = root_.string()}) {
        installModules(engine, platformModules(), {}, platform);
        installModules(engine, gameModules(), {}, game);
        engine.trace().setCallback([this](const Json& j) { events.push_back(j); });
        writeAsset("scenes/build.json", R"({"scenes": ["MainMenu", "GamePlay", "Tutorial"]})");
        writeAsset("scenes/MainMenu.json", R"({"objects": [{"name": "Menu"}]})");
        std::string error;
        EXPECT_TRUE(engine.scenes().loadBuildList(error)) << error;
    }
    ~GameTest() override { std::filesystem::remove_all(root_); }

    // The modules the game's tests use, installed in the binary's order.
    static inline const ModuleNames kPlatform = {"core", "ui", "tween", "physics", "anim", "audio", "render", "adsdk"};
    static inline const ModuleNames kGame = {"level", "ads", "packing", "frontend"};
    static TypeRegistry& registerAll(TypeRegistry& r, const ModuleNames& platform = kPlatform, const ModuleNames& game = kGame) {
        registerModules(r, platformModules(), platform);
        registerModules(r, gameModules(), game);
        return r;
    }

    void writeAsset(const std::string& rel, const std::string& text) {
        std::filesystem::create_directories((root_ / rel).parent_path());
        std::ofstream(root_ / rel) << text;
    }
    // Builds a scene from a JSON literal and makes it the active scene (creation hooks run).
    void loadScene(const std::string& name, const std::string& json) {
        writeAsset("scenes/" + name + ".json", json);
        engine.scenes().loadNow(name);
    }
    SceneObject& at(const std::string& path) {
        SceneObject* o = engine.world().findByPath(path);
        if (!o) throw std::runtime_error("no object at " + path);
        return *o;
    }
    void step(double dt = 1.0 / 60) { engine.frame(dt); }
    // Runs frames of `dt` for `seconds` of unscaled time.
    void run(double seconds, double dt = 1.0 / 60) {
        for (double t = 0; t < seconds - 1e-9; t += dt) engine.frame(dt);
    }
    int count(const std::string& ev) const {
        int n = 0;
        for (auto& e : events) n += e["ev"] == ev;
        return n;
    }
    int prefWrites(const std::string& key) const {
        int n = 0;
        for (auto& e : events) n += e["ev"] == "pref" && e["key"] == key;
        return n;
    }

private:
    static std::filesystem::path makeRoot() {
        static int n = 0;
        auto p = std::filesystem::temp_directory_path() /
                 ("velmora-game-test-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
        std::filesystem::create_directories(p);
        return p;
    }
    std::filesystem::path root_;

protected:
    TypeRegistry registry;
    Engine engine;
    std::vector<Json> events;
};

}  // namespace velmora::test
