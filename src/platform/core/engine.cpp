// The engine context and the frame.
#include "platform/core/engine.h"

#include "platform/core/camera.h"
#include "platform/core/scene_loader.h"

namespace velmora {

// Members are built in header order: settings_ comes early, so random_ and the screen size read
// the member, not the moved-from parameter. World and SceneManager receive the engine itself, so
// they are made after the routines, calls and assets.
Engine::Engine(TypeRegistry& registry, EngineSettings settings)
    : registry_(registry),
      settings_(std::move(settings)),
      app_(log_, trace_),
      random_(settings_.seed),
      screenWidth_(settings_.screenWidth),
      screenHeight_(settings_.screenHeight) {
    trace_.setClock([this] { return std::pair<double, long long>{time_.unscaledTime(), static_cast<long long>(time_.frameCount())}; });
    log_.addListener(Owner::permanent(), [this](LogLevel level, const std::string& msg) {
        trace_.emit("log", {{"level", logLevelName(level)}, {"msg", msg}});
    });
    time_.onTimeScaleChanged = [this](float v) { trace_.emit("timescale", {{"value", v}}); };
    // In the background the game gets no input, and what was held is let go. The engine owns
    // both ends, so the listener cannot outlive what it touches.
    app_.addPauseListener(Owner::permanent(), [this](bool paused) { input_.setSuspended(paused); });
    registry_.addComponent<Camera>("Camera");
    routines_ = std::make_unique<RoutineScheduler>(time_, log_);
    calls_ = std::make_unique<ScheduledCalls>(time_, log_);
    assets_ = std::make_unique<AssetStore>(settings_.assetRoot, log_);
    world_ = std::make_unique<World>(*this);
    scenes_ = std::make_unique<SceneManager>(*this);
    // Opened once the log listener is in place, so an error reported while opening also reaches
    // the trace.
    openPrefs(settings_.prefsPath);
    // Going to the background may be the last chance to save: retry writes that failed.
    app_.addPauseListener(Owner::permanent(), [this](bool paused) {
        // prefs_ is looked up when the pause comes, so the flush goes to the store open at that
        // time.
        if (paused && prefs_) prefs_->flush();
    });
}

// Objects go first, while world_ and scenes_ are still set, so code run by their destruction can
// use world() and scenes(). Once a reset() starts, that pointer is already null.
Engine::~Engine() {
    world_->destroyEverything();
    scenes_.reset();
    world_.reset();
}

void Engine::openPrefs(const std::string& path) {
    // The new store is opened before the assignment destroys the old one. prefsChanged_ belongs to
    // the engine, so its callbacks carry over to the new store.
    prefs_ = PreferencesStore::open(path, PreferencesEvents{
        .written = [this](const std::string& key, PrefKind kind, double value) {
            // The value arrives as a double for both kinds: an Int of 3.0 is traced as the integer
            // 3.
            Json v = kind == PrefKind::Int ? Json(static_cast<int>(value)) : Json(static_cast<float>(value));
            trace_.emit("pref", {{"key", key}, {"kind", kind == PrefKind::Int ? "int" : "float"}, {"value", v}});
            for (auto& fn : prefsChanged_) fn();
        },
        .cleared = [this] {
            trace_.emit("prefs-cleared");
            for (auto& fn : prefsChanged_) fn();
        },
        .error = [this](const std::string& message) { log_.error(message); },
    });
}

const char* framePhaseName(FramePhase phase) {
    switch (phase) {
        case FramePhase::AfterInput: return "AfterInput";
        case FramePhase::PhysicsStep: return "PhysicsStep";
        case FramePhase::Tweens: return "Tweens";
        case FramePhase::Animation: return "Animation";
        case FramePhase::AfterLateUpdate: return "AfterLateUpdate";
        case FramePhase::UI: return "UI";
        case FramePhase::EndOfFrame: return "EndOfFrame";
    }
    return "?";
}

// The frame, written once: frame() runs this table and describeFrame() prints it. A step with a
// pass is the engine's own work; a step without one runs the handlers modules added to its phase.
const std::vector<Engine::FrameStage>& Engine::frameTable() {
    // Built on the first call, then shared. The {} beside a pass is FramePhase value 0,
    // AfterInput, and is not read, because pass is tested first.
    static const std::vector<FrameStage> table = {
        {"input", false, {
            {"main-thread posts", &Engine::drainPosts, {}},
            {"input events", &Engine::applyInput, {}},
            {nullptr, nullptr, FramePhase::AfterInput},
        }},
        {"start", false, {
            {"start hooks", &Engine::runStartHooks, {}},
        }},
        {"physics", true, {
            {"physics-step hooks", &Engine::runPhysicsStepHooks, {}},
            {nullptr, nullptr, FramePhase::PhysicsStep},
        }},
        {"frame", false, {
            {"frame hooks", &Engine::runFrameHooks, {}},
            {"timed routines", &Engine::resumeRoutines, {}},
            {"scheduled calls", &Engine::runScheduledCalls, {}},
            {nullptr, nullptr, FramePhase::Tweens},
            {nullptr, nullptr, FramePhase::Animation},
        }},
        {"after frame", false, {
            {"after-frame hooks", &Engine::runAfterFrameHooks, {}},
            {nullptr, nullptr, FramePhase::AfterLateUpdate},
        }},
        {"UI", false, {
            {nullptr, nullptr, FramePhase::UI},
            {"event-pass hooks", &Engine::runEventPassHooks, {}},
        }},
        {"end of frame", false, {
            {"deferred destroys", &Engine::flushDestroys, {}},
            {"scene load", &Engine::applySceneLoad, {}},
            {nullptr, nullptr, FramePhase::EndOfFrame},
        }},
    };
    return table;
}

void Engine::frame(double unscaledSeconds, double realNow) {
    // A negative realNow counts as not given: with the clock at 1.5, a frame of 0.25 s moves it to
    // 1.75.
    realClock_ = realNow >= 0 ? realNow : realClock_ + unscaledSeconds;
    time_.beginFrame(unscaledSeconds, realClock_);
    for (const FrameStage& stage : frameTable()) {
        if (!stage.perPhysicsStep) {
            runStage(stage);
            continue;
        }
        // Physics steps from accumulated scaled time.
        physicsAccumulator_ += time_.deltaTime();
        // Leftover time is carried to the next frame. With a 0.02 s step, a first frame of 0.016 s
        // runs no step; a second makes 0.032, runs one and leaves 0.012. The tolerance accepts a
        // sum that rounding left just short of a step, so the remainder can be slightly negative.
        while (physicsAccumulator_ >= Time::kFixedStep - 1e-7) {
            physicsAccumulator_ -= Time::kFixedStep;
            // Set around the whole stage, so hooks and PhysicsStep handlers both run with it, and
            // cleared before later stages.
            time_.setInFixedStep(true);
            runStage(stage);
            time_.setInFixedStep(false);
        }
    }
}

void Engine::runStage(const FrameStage& stage) {
    for (const FrameStep& step : stage.steps) {
        if (step.pass) (this->*step.pass)();
        else runPhase(step.phase);
    }
}

void Engine::runPhase(FramePhase phase) {
    // The enumerator's value is the index, so kFramePhaseCount must grow with FramePhase.
    auto& handlers = phases_[static_cast<int>(phase)];
    // By index: a handler may add handlers while it runs (a deque keeps the running one in place).
    for (size_t i = 0; i < handlers.size(); ++i) handlers[i].run();
}

void Engine::drainPosts() { mainThread_.drain(); }
void Engine::applyInput() { input_.beginFrame(); }
void Engine::runStartHooks() { world_->runStartHooks(); }
void Engine::runPhysicsStepHooks() { world_->runHookPass(kHookPhysicsStep); }
void Engine::runFrameHooks() { world_->runHookPass(kHookUpdate); }
void Engine::resumeRoutines() { routines_->resumeDue(); }
void Engine::runScheduledCalls() { calls_->runDue(); }
void Engine::runAfterFrameHooks() { world_->runHookPass(kHookLateUpdate); }
// The hooks get no event argument, so input_ must hold it before each pass. Two pointer events
// make three passes; none makes one.
void Engine::runEventPassHooks() {
    // Once per primary-pointer event of this frame, then once for the frame itself.
    for (const EventPassEvent& ev : input_.eventPassEvents()) {
        input_.setCurrentEvent(ev);
        world_->runHookPass(kHookEventPass);
    }
    input_.setCurrentEvent({EventPassEvent::Kind::Frame, input_.pointerPosition()});
    world_->runHookPass(kHookEventPass);
}
void Engine::flushDestroys() { world_->flushDestroys(); }
void Engine::applySceneLoad() { scenes_->applyPending(); }

std::string Engine::describeFrame() const {
    std::string out;
    int n = 0;
    for (const FrameStage& stage : frameTable()) {
        out += std::to_string(++n) + ". " + stage.name;
        // The step length is literal text here and has to agree with Time::kFixedStep.
        if (stage.perPhysicsStep) out += " (once per 0.02 s physics step of scaled time)";
        out += "\n";
        for (const FrameStep& step : stage.steps) {
            if (step.pass) {
                out += "   " + std::string(step.name) + "\n";
                continue;
            }
            out += "   [" + std::string(framePhaseName(step.phase)) + "]\n";
            // A phase without handlers still shows its bracketed name, with nothing under it.
            for (const PhaseHandler& h : phases_[static_cast<int>(step.phase)]) out += "     " + h.name + "\n";
        }
    }
    return out;
}

static SceneObject* place(Engine& e, std::unique_ptr<SceneObject> obj, const Vec3& position, const Quat& rotation,
                          SceneObject* parent) {
    World& w = e.world();
    // Taken now because obj is empty once it is moved into bringToLife.
    SceneObject* raw = obj.get();
    // Place in world space before any hook runs.
    if (parent) {
        // The 1 in the fourth component makes the parent's translation count: under an unrotated,
        // unscaled parent at x = 10, world x = 12 becomes local x = 2.
        raw->transform().setLocalPosition(Vec3(parent->transform().worldToLocal() * Vec4(position, 1)));
        // Chosen so that parent rotation times local rotation gives the requested one. Scale is
        // not converted, so the template's own local scale stays.
        raw->transform().setLocalRotation(glm::inverse(parent->transform().rotation()) * rotation);
    } else {
        raw->transform().setLocalPosition(position);
        raw->transform().setLocalRotation(rotation);
    }
    w.bringToLife(std::move(obj), w.activeScene(), parent);
    return raw;
}

SceneObject* Engine::instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation, SceneObject* parent) {
    try {
        SceneLoader loader(*this);
        // place() is inside the try too, so a SceneError that escapes from it is also logged and
        // returned as null.
        return place(*this, loader.buildTemplate(prefab), position, rotation, parent);
    } catch (const SceneError& e) {
        log_.error(std::string("template refused: ") + e.what());
        return nullptr;
    }
}

SceneObject* Engine::instantiate(SceneObject& original, const Vec3& position, const Quat& rotation, SceneObject* parent) {
    Prefab copy;
    // The copy goes through a description of the live tree, so it holds what describeTree records.
    // The Prefab overload then builds it, with the same null result on refusal.
    copy.root = SceneLoader::describeTree(original);
    copy.file = "copy of " + original.path();
    SceneObject* made = instantiate(copy, position, rotation, parent);
    return made;
}

}  // namespace velmora
