// Registration and installation of the animator module.
#include "platform/anim/anim_module.h"

#include "platform/anim/controller_reader.h"
#include "platform/anim/set_bool_on_enter.h"
#include "platform/core/engine.h"

namespace velmora {

void registerAnimTypes(TypeRegistry& registry) {
    registry.addEnum<AnimatorUpdateMode>("AnimatorUpdateMode",
                                         {{"Normal", AnimatorUpdateMode::Normal}, {"UnscaledTime", AnimatorUpdateMode::UnscaledTime}});
    registry.addComponent<Animator>("Animator");
    registerStateHook<SetBoolOnEnter>(registry, "SetBoolOnEnter");
}

void installAnim(Engine& engine) {
    // The system itself marks the module as installed. Without this return a second call would add
    // the frame passes again, and animators would advance twice per frame.
    if (engine.system<AnimationSystem>()) return;
    AnimationSystem& system = engine.addSystem(std::make_unique<AnimationSystem>(engine));
    // The engine is captured by reference and its registry is fetched when a controller loads, not
    // at install time.
    engine.assets().addLoader<AnimatorController>(
        [&engine](const std::string& path, AssetStore& store, std::string& error) {
            return loadAnimatorController(path, store, engine.registry(), error);
        });
    // Both passes capture a reference to the system handed to the engine above. Tracks are set in
    // the first pass, and the goal hooks run in the later one.
    engine.onPhase(FramePhase::Animation, "anim: animators", [&system] { system.advance(); });
    engine.onPhase(FramePhase::AfterLateUpdate, "anim: inverse kinematics", [&system] { system.runIK(); });
}

AnimationSystem& animation(Engine& engine) { return *engine.system<AnimationSystem>(); }

const Module modules::anim{
    .name = "anim",
    .registerTypes = registerAnimTypes,
    .install = [](Engine& engine, const ModuleSettings& settings) { installAnim(engine); },
};

}  // namespace velmora
