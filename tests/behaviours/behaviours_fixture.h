// Fixture for behaviour tests: an engine with the UI, audio, render and physics modules and the
// behaviours' types, objects made in code, a manual clock of fixed frames, and the trace events.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_modules.h"
#include "platform/core/engine.h"
#include "platform/platform_modules.h"

namespace velmora::test {

class BehavioursTest : public ::testing::Test {
protected:
    BehavioursTest() : engine(registerAll(registry)) {
        installModules(engine, platformModules(), {}, kPlatform);
        installModules(engine, gameModules(), {}, kGame);
        engine.trace().setCallback([this](const Json& j) { events.push_back(j); });
    }

    // The modules the behaviours use, installed in the binary's order.
    static inline const ModuleNames kPlatform = {"core", "ui", "physics", "audio", "render"};
    static inline const ModuleNames kGame = {"behaviours"};
    static TypeRegistry& registerAll(TypeRegistry& r) {
        registerModules(r, platformModules(), kPlatform);
        registerModules(r, gameModules(), kGame);
        return r;
    }

    SceneObject& make(const std::string& name, SceneObject* parent = nullptr) {
        return engine.world().createObject(name, parent);
    }
    void step(double dt = kDt) { engine.frame(dt); }
    void frames(int n, double dt = kDt) {
        for (int i = 0; i < n; ++i) engine.frame(dt);
    }
    // Runs whole frames of `dt` for `seconds` of unscaled time.
    void run(double seconds, double dt = kDt) {
        const int n = static_cast<int>(seconds / dt + 0.5);
        frames(n, dt);
    }
    // A registered field of `c`, private ones included, as the scene loader reaches it.
    template <class T>
    T& field(Component& c, const std::string& name) {
        const FieldInfo* f = c.type().field(name);
        if (!f) throw std::runtime_error("no field " + name);
        return *static_cast<T*>(f->address(c.type().self(&c)));
    }
    bool alive(const std::string& path) { return engine.world().findByPath(path) != nullptr; }
    // Unscaled times at which the audio source at `path` was asked to play.
    std::vector<double> playTimes(const std::string& path) const {
        std::vector<double> out;
        for (const Json& e : events)
            if (e["ev"] == "audio" && e["path"] == path && e["action"] == "play") out.push_back(e["t"]);
        return out;
    }
    int logCount(const std::string& text) {
        int n = 0;
        for (const LogLine& l : engine.log().lines()) n += l.message == text;
        return n;
    }

    static constexpr double kDt = 0.02;  // one physics step per frame keeps step counts exact

    TypeRegistry registry;
    Engine engine;
    std::vector<Json> events;
};

}  // namespace velmora::test
