// The engine context: time, input, the world of scene objects, routines, scheduled calls,
// scenes, assets, the preferences store, the log and trace, and the systems of the other
// modules (physics, tweens, audio, UI, ...). frame() runs one frame in the order written in
// docs/frame-order.md.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/application.h"
#include "platform/core/asset_store.h"
#include "platform/core/log.h"
#include "platform/core/main_thread_queue.h"
#include "platform/core/random.h"
#include "platform/core/routine_scheduler.h"
#include "platform/core/scene_manager.h"
#include "platform/core/scheduled_calls.h"
#include "platform/core/time.h"
#include "platform/core/trace.h"
#include "platform/core/type_registry.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/prefs/preferences_store.h"

namespace velmora {

// Points in the frame at which module systems run, in frame order. The host draws after the
// frame, outside it.
enum class FramePhase {
    AfterInput,      // after input is applied, before start hooks
    PhysicsStep,     // after each step's physics-step hooks: simulate, then deliver contacts
    Tweens,          // after frame hooks, routines and scheduled calls
    Animation,       // animators, navigation agents, particles
    AfterLateUpdate, // inverse-kinematics pass
    UI,              // pointer events to widgets, then the immediate-mode event pass
    EndOfFrame,      // after deferred destroys and the scene load
};
constexpr int kFramePhaseCount = 7;
const char* framePhaseName(FramePhase phase);

struct EngineSettings {
    std::string assetRoot = "assets";
    std::string prefsPath = ":memory:";
    uint64_t seed = 0;
    int screenWidth = 720;
    int screenHeight = 1280;
    bool headless = true;
};

class Engine {
public:
    Engine(TypeRegistry& registry, EngineSettings settings = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Runs one frame of `unscaledSeconds`; `realNow` is real time since start (the sum of the
    // frame times when not given).
    void frame(double unscaledSeconds, double realNow = -1.0);

    TypeRegistry& registry() { return registry_; }
    const EngineSettings& settings() const { return settings_; }
    Log& log() { return log_; }
    Trace& trace() { return trace_; }
    Time& time() { return time_; }
    Input& input() { return input_; }
    World& world() { return *world_; }
    RoutineScheduler& routines() { return *routines_; }
    ScheduledCalls& calls() { return *calls_; }
    AssetStore& assets() { return *assets_; }
    SceneManager& scenes() { return *scenes_; }
    Application& app() { return app_; }
    Random& random() { return random_; }
    MainThreadQueue& mainThread() { return mainThread_; }
    PreferencesStore& prefs() { return *prefs_; }
    // Opens the preferences store at `path` (":memory:" for none), its writes traced and its
    // errors logged; a damaged file is moved aside and the store starts empty.
    void openPrefs(const std::string& path);
    // Called after every successful preferences write or clear, on the store open now or later
    // (the web host copies the store to the browser's storage then).
    void onPrefsChanged(std::function<void()> fn) { prefsChanged_.push_back(std::move(fn)); }

    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    void setScreenSize(int w, int h) {
        screenWidth_ = w;
        screenHeight_ = h;
    }

    // Template objects: a copy of `prefab` (or of a live object) placed at a world position and
    // rotation, as a root of the active scene or under `parent`. Creation hooks run now.
    SceneObject* instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation, SceneObject* parent = nullptr);
    SceneObject* instantiate(SceneObject& original, const Vec3& position, const Quat& rotation, SceneObject* parent = nullptr);
    void destroy(SceneObject& o) { world_->destroy(o); }

    // Systems of other modules, one per type.
    template <class S>
    S& addSystem(std::unique_ptr<S> system) {
        S& ref = *system;
        systems_[std::type_index(typeid(S))] = std::shared_ptr<void>(std::move(system));
        return ref;
    }
    template <class S>
    S* system() const {
        auto it = systems_.find(std::type_index(typeid(S)));
        return it == systems_.end() ? nullptr : static_cast<S*>(it->second.get());
    }
    // Runs `fn` at `phase` in every frame, after the handlers added before it (modules add
    // theirs in module-table order). `name` ("audio: sources") is what --describe frame prints.
    void onPhase(FramePhase phase, std::string name, std::function<void()> fn) {
        phases_[static_cast<int>(phase)].push_back({std::move(name), std::move(fn)});
    }
    // The frame as it runs, one line per step: its stages, the engine's own passes and each
    // phase's named handlers, in order (`velmora --describe frame`).
    std::string describeFrame() const;

private:
    struct PhaseHandler {
        std::string name;
        std::function<void()> run;
    };
    // One step of the frame table (engine.cpp): an engine pass, or a phase's handler list.
    struct FrameStep {
        const char* name;
        void (Engine::*pass)();
        FramePhase phase;
    };
    struct FrameStage {
        const char* name;
        bool perPhysicsStep;  // runs once per physics step the frame's time holds
        std::vector<FrameStep> steps;
    };
    static const std::vector<FrameStage>& frameTable();
    void runStage(const FrameStage& stage);
    void runPhase(FramePhase phase);
    void drainPosts();
    void applyInput();
    void runStartHooks();
    void runPhysicsStepHooks();
    void runFrameHooks();
    void resumeRoutines();
    void runScheduledCalls();
    void runAfterFrameHooks();
    void runEventPassHooks();
    void flushDestroys();
    void applySceneLoad();

    TypeRegistry& registry_;
    EngineSettings settings_;
    Log log_;
    Trace trace_;
    Time time_;
    Input input_;
    Application app_;
    Random random_;
    MainThreadQueue mainThread_;
    std::unique_ptr<PreferencesStore> prefs_;
    std::vector<std::function<void()>> prefsChanged_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<ScheduledCalls> calls_;
    std::unique_ptr<AssetStore> assets_;
    std::map<std::type_index, std::shared_ptr<void>> systems_;
    // A deque: a handler may add handlers while it runs without moving the running one.
    std::deque<PhaseHandler> phases_[kFramePhaseCount];
    std::unique_ptr<World> world_;
    std::unique_ptr<SceneManager> scenes_;
    int screenWidth_, screenHeight_;
    double physicsAccumulator_ = 0;
    double realClock_ = 0;
};

}  // namespace velmora

namespace velmora {

template <class T>
const TypeInfo& SceneObject::registeredType() const {
    TypeRegistry& registry = engine().registry();
    if (const TypeInfo* t = registry.find<T>()) return *t;
    // Added in code without a registry entry: it runs its hooks, has no fields, and stays
    // unregistered (one error line per type).
    return registry.unregisteredComponent<T>([this](const std::string& name) {
        engine().log().error("component type " + name + " is not registered: added to " + path() +
                             " with its hooks but no fields; register it with addComponent<T>(name)");
    });
}

}  // namespace velmora
