// Registration and installation of the navigation module.
#include "platform/nav/nav_module.h"

namespace velmora {

// Makes the navigation types known to the type registry and hooks a single NavigationSystem into
// the engine, which rebuilds its mesh when a scene has loaded and updates its agents in the
// Animation phase.
void registerNavTypes(TypeRegistry& registry) {
    registry.addEnum<NavPathStatus>("NavPathStatus", {{"None", NavPathStatus::None},
                                                      {"Complete", NavPathStatus::Complete},
                                                      {"Partial", NavPathStatus::Partial},
                                                      {"Invalid", NavPathStatus::Invalid}});
    registry.addComponent<NavSurface>("NavSurface");
    registry.addComponent<NavObstacle>("NavObstacle");
    registry.addComponent<NavMeshSettings>("NavMeshSettings");
    registry.addComponent<NavAgent>("NavAgent");
}

void installNav(Engine& engine) {
    // A repeated call stops here, so the listener and the frame step are not registered twice.
    if (engine.system<NavigationSystem>()) return;
    NavigationSystem& nav = engine.addSystem(std::make_unique<NavigationSystem>(engine));
    engine.scenes().addLoadedListener(nav.lifetime(), [&nav](Scene&) { nav.rebuild(); });
    // The delta time is read inside the callback, so the step gets the current frame's value.
    engine.onPhase(FramePhase::Animation, "nav: agents", [&nav, &engine] { nav.update(engine.time().deltaTime()); });
}

const Module modules::nav{
    .name = "nav",
    .registerTypes = registerNavTypes,
    .install = [](Engine& engine, const ModuleSettings& settings) { installNav(engine); },
};

}  // namespace velmora
