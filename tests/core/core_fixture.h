// Shared fixture for core tests: an engine on a manual clock and a component that records its
// hooks into one call log, so tests can check the order of everything that happened.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace velmora::test {

inline std::vector<std::string>& callLog() {
    static std::vector<std::string> log;
    return log;
}

// Records every hook as "<object name>.<hook>".
struct Recorder : Component {
    int counter = 0;
    float speed = 1.5f;
    std::string label;
    Ref<SceneObject> target;
    std::vector<int> numbers;

    static void describe(TypeBuilder<Recorder>& t) {
        t.field("counter", &Recorder::counter)
            .field("speed", &Recorder::speed)
            .field("label", &Recorder::label)
            .field("target", &Recorder::target)
            .field("numbers", &Recorder::numbers)
            .op("Bump", &Recorder::Bump)
            .op("Add", &Recorder::Add);
    }
    void Bump() { ++counter; note("Bump"); }
    void Add(int n) { counter += n; }

    void note(const std::string& what) { callLog().push_back(object().name() + "." + what); }
    void onCreate() override { note("create"); }
    void onEnable() override { note("enable"); }
    void onStart() override { note("start"); }
    void onPhysicsStep() override { note("physics"); }
    void onUpdate() override { note("update"); }
    void onLateUpdate() override { note("late"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }
};

class CoreTest : public ::testing::Test {
protected:
    CoreTest() : engine(registerTypes(registry)) { callLog().clear(); }

    static TypeRegistry& registerTypes(TypeRegistry& r) {
        r.addComponent<Recorder>("Recorder");
        return r;
    }
    // One frame of `dt` seconds.
    void step(double dt = 0.02) { engine.frame(dt); }
    void steps(int n, double dt = 0.02) {
        for (int i = 0; i < n; ++i) engine.frame(dt);
    }
    std::vector<std::string> takeLog() {
        auto out = callLog();
        callLog().clear();
        return out;
    }

    TypeRegistry registry;
    Engine engine;
};

}  // namespace velmora::test
