// Registration of the render module's types, assets and systems.
#include "platform/render/render_module.h"

namespace velmora {

// Connects the render types and RenderWorld to an engine. Registration gives enums and components
// their text names; installation fills the asset store, adds the system and hooks particle
// simulation to the Animation phase. The module entry at the end offers both steps to the host and
// applies its debug-draw setting.
void registerRenderTypes(TypeRegistry& registry) {
    registry.addEnum<LightType>("LightType", {{"Directional", LightType::Directional}, {"Point", LightType::Point}});
    registry.addEnum<ParticlePreset>("ParticlePreset", {{"Custom", ParticlePreset::Custom},
                                                        {"Confetti", ParticlePreset::Confetti},
                                                        {"Puff", ParticlePreset::Puff}});
    registry.addEnum<ParticleShape>("ParticleShape", {{"Square", ParticleShape::Square}, {"SoftDisc", ParticleShape::SoftDisc}});
    registry.addComponent<MeshRenderer>("MeshRenderer");
    registry.addComponent<SpriteRenderer>("SpriteRenderer");
    registry.addComponent<Light>("Light");
    registry.addComponent<ParticleSystem>("ParticleSystem");
    registry.addComponent<SceneEnvironment>("SceneEnvironment");
}

void installRender(Engine& engine) {
    // The system's presence marks a finished install, so a second call cannot hook the particle
    // step twice and run particles at double speed.
    if (engine.system<RenderWorld>()) return;
    registerBuiltinMeshes(engine.assets());
    registerTextureAssets(engine.assets());
    registerMaterialAssets(engine.assets());
    RenderWorld& world = engine.addSystem(std::make_unique<RenderWorld>(engine));
    // The callback holds references, so world and engine must outlive it; the delta is read anew
    // on each run.
    engine.onPhase(FramePhase::Animation, "render: particles", [&world, &engine] { world.simulateParticles(engine.time().deltaTime()); });
}

const Module modules::render{
    .name = "render",
    .registerTypes = registerRenderTypes,
    .install =
        [](Engine& engine, const ModuleSettings& settings) {
            installRender(engine);
            // The pointer needs no check, since installRender() has just ensured the system
            // exists.
            if (settings.debugDraw) engine.system<RenderWorld>()->setDebugDrawOn(true);
        },
};

}  // namespace velmora
