// Scene environments.
#include "platform/render/scene_environment.h"

#include "platform/core/engine.h"
#include "platform/render/render_world.h"

namespace velmora {

// Names the environment's settings for the type registry and keeps the component in the engine's
// RenderWorld from onEnable to onDisable.
void SceneEnvironment::describe(TypeBuilder<SceneEnvironment>& t) {
    t.field("skyMaterial", &SceneEnvironment::skyMaterial)
        .field("skyColor", &SceneEnvironment::skyColor)
        .field("ambientColor", &SceneEnvironment::ambientColor)
        .field("shadowStrength", &SceneEnvironment::shadowStrength)
        .field("shadowsOnGround", &SceneEnvironment::shadowsOnGround)
        .field("groundHeight", &SceneEnvironment::groundHeight)
        .field("fogColor", &SceneEnvironment::fogColor)
        .field("fogStart", &SceneEnvironment::fogStart)
        .field("fogEnd", &SceneEnvironment::fogEnd);
}

// An engine without a RenderWorld system makes both hooks do nothing, so a scene with an
// environment still runs where nothing is drawn.
void SceneEnvironment::onEnable() {
    if (auto* w = engine().system<RenderWorld>()) w->add(*this);
}

void SceneEnvironment::onDisable() {
    if (auto* w = engine().system<RenderWorld>()) w->remove(*this);
}

}  // namespace velmora
