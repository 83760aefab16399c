// Shared pieces of the animator tests: an engine with the module installed, a colour target, a
// receiver of clip events, a hook that records its calls, and controllers from JSON literals.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/anim/anim_module.h"
#include "platform/anim/controller_reader.h"
#include "platform/core/color_target.h"
#include "platform/core/engine.h"

namespace velmora::test {

// A component with one animatable colour, as images and renderers have.
struct Tint : Component, ColorTarget {
    static void describe(TypeBuilder<Tint>&) {}
    Color color{0.5f, 0.5f, 0.5f, 0.5f};
    Color animatedColor() const override { return color; }
    void setAnimatedColor(const Color& c) override { color = c; }
};

// Receives clip events through registered operations.
struct EventSink : Component {
    static void describe(TypeBuilder<EventSink>& t) { t.op("OnBeat", &EventSink::OnBeat).op("OnHit", &EventSink::OnHit); }
    std::vector<std::string> calls;
    void OnBeat() { calls.push_back("Beat"); }
    void OnHit(int n) { calls.push_back("Hit " + std::to_string(n)); }
};

// A state hook that writes "enter|exit <state> <layer> <tag>" to `journal`.
struct RecordingHook : StateHook {
    static void describe(TypeBuilder<RecordingHook>& t) { t.field("tag", &RecordingHook::tag); }
    static inline std::vector<std::string> journal;
    std::string tag;
    void onStateEnter(Animator&, const AnimatorStateInfo& s, int layer) override { note("enter", s, layer); }
    void onStateExit(Animator&, const AnimatorStateInfo& s, int layer) override { note("exit", s, layer); }
    void note(const char* what, const AnimatorStateInfo& s, int layer) {
        journal.push_back(std::string(what) + " " + std::string(s.name) + " " + std::to_string(layer) + " " + tag);
    }
};

class AnimTest : public ::testing::Test {
protected:
    explicit AnimTest(std::string assetRoot = "assets") {
        registerAnimTypes(reg);
        reg.addComponent<Tint>("Tint");
        reg.addComponent<EventSink>("EventSink");
        registerStateHook<RecordingHook>(reg, "RecordingHook");
        engine = std::make_unique<Engine>(reg, EngineSettings{.assetRoot = std::move(assetRoot)});
        installAnim(*engine);
        RecordingHook::journal.clear();
    }

    // A controller read from a JSON literal and stored under `name` like a loaded one.
    AssetRef<AnimatorController> controller(const std::string& name, const std::string& json) {
        auto c = readAnimatorController(name, Json::parse(json), engine->assets(), reg);
        engine->assets().put<AnimatorController>(name, c);
        return AssetRef<AnimatorController>(c);
    }
    AssetRef<AnimatorController> asset(const std::string& path) {
        std::string error;
        auto c = engine->assets().load<AnimatorController>(path, error);
        EXPECT_TRUE(c) << error;
        return AssetRef<AnimatorController>(c);
    }
    // An object with an animator playing `c` (and any components added before it by `extra`).
    template <class... Extra>
    Animator* animated(const std::string& name, AssetRef<AnimatorController> c) {
        SceneObject& o = engine->world().createObject(name);
        (o.addComponent<Extra>(), ...);
        Animator* a = o.addComponent<Animator>();
        a->controller = std::move(c);
        return a;
    }
    void frames(int n, double dt) {
        for (int i = 0; i < n; ++i) engine->frame(dt);
    }
    size_t warnings(const std::string& containing = "") const {
        const auto& lines = engine->log().lines();
        return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const LogLine& l) {
            return l.level == LogLevel::Warning && l.message.find(containing) != std::string::npos;
        }));
    }

    TypeRegistry reg;
    std::unique_ptr<Engine> engine;
};

}  // namespace velmora::test
