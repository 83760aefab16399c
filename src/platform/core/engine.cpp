// The engine context and the frame.
#include "platform/core/engine.h"

#include "platform/core/camera.h"
#include "platform/core/scene_loader.h"

namespace velmora {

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
    registry_.addComponent<Camera>("Camera");
    routines_ = std::make_unique<RoutineScheduler>(time_, log_);
    calls_ = std::make_unique<ScheduledCalls>(time_, log_);
    assets_ = std::make_unique<AssetStore>(settings_.assetRoot, log_);
    world_ = std::make_unique<World>(*this);
    scenes_ = std::make_unique<SceneManager>(*this);
    openPrefs(settings_.prefsPath);
    // Going to the background may be the last chance to save: retry writes that failed.
    app_.addPauseListener(Owner::permanent(), [this](bool paused) {
        if (paused && prefs_) prefs_->flush();
    });
}

Engine::~Engine() {
    world_->destroyEverything();
    scenes_.reset();
    world_.reset();
}

void Engine::openPrefs(const std::string& path) {
    prefs_ = PreferencesStore::open(path, PreferencesEvents{
        .written = [this](const std::string& key, PrefKind kind, double value) {
            Json v = kind == PrefKind::Int ? Json(static_cast<int>(value)) : Json(static_cast<float>(value));
            trace_.emit("pref", {{"key", key}, {"kind", kind == PrefKind::Int ? "int" : "float"}, {"value", v}});
        },
        .cleared = [this] { trace_.emit("prefs-cleared"); },
        .error = [this](const std::string& message) { log_.error(message); },
    });
}

void Engine::runPhase(FramePhase phase) {
    auto& handlers = phases_[static_cast<int>(phase)];
    for (size_t i = 0; i < handlers.size(); ++i) handlers[i]();
}

void Engine::frame(double unscaledSeconds, double realNow) {
    realClock_ = realNow >= 0 ? realNow : realClock_ + unscaledSeconds;
    time_.beginFrame(unscaledSeconds, realClock_);

    // 1. Input and work handed over from other threads.
    mainThread_.drain();
    input_.beginFrame();
    runPhase(FramePhase::AfterInput);

    // 2. Start hooks of components that have not started.
    world_->runStartHooks();

    // 3. Physics steps from accumulated scaled time: hooks, then the step and its contacts.
    physicsAccumulator_ += time_.deltaTime();
    while (physicsAccumulator_ >= Time::kFixedStep - 1e-7) {
        physicsAccumulator_ -= Time::kFixedStep;
        time_.setInFixedStep(true);
        world_->runHookPass(kHookPhysicsStep);
        runPhase(FramePhase::PhysicsStep);
        time_.setInFixedStep(false);
    }

    // 4. Frame hooks, timed routines, scheduled calls, tweens and animation.
    world_->runHookPass(kHookUpdate);
    routines_->resumeDue();
    calls_->runDue();
    runPhase(FramePhase::Tweens);
    runPhase(FramePhase::Animation);

    // 5. After-frame hooks and the inverse-kinematics pass.
    world_->runHookPass(kHookLateUpdate);
    runPhase(FramePhase::AfterLateUpdate);

    // 6. UI: pointer events to widgets, then the immediate-mode event pass.
    runPhase(FramePhase::UI);
    for (const EventPassEvent& ev : input_.eventPassEvents()) {
        input_.setCurrentEvent(ev);
        world_->runHookPass(kHookEventPass);
    }
    input_.setCurrentEvent({EventPassEvent::Kind::Frame, input_.pointerPosition()});
    world_->runHookPass(kHookEventPass);

    // 7. Deferred destruction, then a requested scene load.
    world_->flushDestroys();
    scenes_->applyPending();
    runPhase(FramePhase::EndOfFrame);

    // 8. Render.
    runPhase(FramePhase::Render);
}

static SceneObject* place(Engine& e, std::unique_ptr<SceneObject> obj, const Vec3& position, const Quat& rotation,
                          SceneObject* parent) {
    World& w = e.world();
    SceneObject* raw = obj.get();
    // Place in world space before any hook runs.
    if (parent) {
        raw->transform().setLocalPosition(Vec3(parent->transform().worldToLocal() * Vec4(position, 1)));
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
        return place(*this, loader.buildTemplate(prefab), position, rotation, parent);
    } catch (const SceneError& e) {
        log_.error(std::string("template refused: ") + e.what());
        return nullptr;
    }
}

SceneObject* Engine::instantiate(SceneObject& original, const Vec3& position, const Quat& rotation, SceneObject* parent) {
    Prefab copy;
    copy.root = SceneLoader::describeTree(original);
    copy.file = "copy of " + original.path();
    SceneObject* made = instantiate(copy, position, rotation, parent);
    return made;
}

}  // namespace velmora
