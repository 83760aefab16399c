// Registration and installation of the platform modules present in this build. CMake defines
// VELMORA_HAS_<MODULE> for each module library that exists; add a module's two calls here when
// it lands.
#include "platform/host/platform_modules.h"

#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/host/host_options.h"

#ifdef VELMORA_HAS_UI
#include "platform/ui/ui_module.h"
#include "platform/ui/ui_queries.h"
#endif
#ifdef VELMORA_HAS_TWEEN
#include "platform/tween/tween_module.h"
#endif
#ifdef VELMORA_HAS_PHYSICS
#include "platform/physics/physics_module.h"
#endif
#ifdef VELMORA_HAS_NAV
#include "platform/nav/nav_module.h"
#endif
#ifdef VELMORA_HAS_ANIM
#include "platform/anim/anim_module.h"
#endif
#ifdef VELMORA_HAS_AUDIO
#include "platform/audio/audio_module.h"
#endif
#ifdef VELMORA_HAS_RENDER
#include "platform/render/render_module.h"
#endif
#ifdef VELMORA_HAS_PICKING
#include "platform/picking/scene_picking.h"
#endif
#ifdef VELMORA_HAS_ADSDK
#include "platform/adsdk/ads_sdk_module.h"
#endif

namespace velmora {

void registerPlatformTypes(TypeRegistry& registry) {
    // The engine registers Camera itself too; here it is for --describe, which needs no engine.
    registry.addComponent<Camera>("Camera");
#ifdef VELMORA_HAS_UI
    registerUiTypes(registry);
#endif
#ifdef VELMORA_HAS_TWEEN
    registerTweenTypes(registry);
#endif
#ifdef VELMORA_HAS_PHYSICS
    registerPhysicsTypes(registry);
#endif
#ifdef VELMORA_HAS_NAV
    registerNavTypes(registry);
#endif
#ifdef VELMORA_HAS_ANIM
    registerAnimTypes(registry);
#endif
#ifdef VELMORA_HAS_AUDIO
    registerAudioTypes(registry);
#endif
#ifdef VELMORA_HAS_RENDER
    registerRenderTypes(registry);
#endif
}

void installPlatformModules(Engine& engine, const HostOptions& options) {
#ifdef VELMORA_HAS_UI
    installUi(engine);
#endif
#ifdef VELMORA_HAS_TWEEN
    installTween(engine);
#endif
#ifdef VELMORA_HAS_PHYSICS
    installPhysics(engine);
#endif
#ifdef VELMORA_HAS_NAV
    installNav(engine);
#endif
#ifdef VELMORA_HAS_ANIM
    installAnim(engine);
#endif
#ifdef VELMORA_HAS_AUDIO
    // Only a host that plays sound (the desktop window) opens a device.
    installAudio(engine, options.mode == HostMode::Desktop);
#endif
#ifdef VELMORA_HAS_RENDER
    installRender(engine);
    // Developer markers only where something is drawn, and only when asked for.
    if (options.debugDraw && options.mode != HostMode::Headless) engine.system<RenderWorld>()->setDebugDrawOn(true);
#endif
#ifdef VELMORA_HAS_PICKING
    installScenePicking(engine);
#endif
#ifdef VELMORA_HAS_ADSDK
    // After the renderer: the SDK fills the renderer's ad overlay.
    installAdsSdk(engine, options.ads);
#endif
    (void)engine;
    (void)options;
}

SelectorEnv platformSelectorEnv(Engine& engine) {
    SelectorEnv env;
#ifdef VELMORA_HAS_ADSDK
    env.adClosePoint = [&engine](std::string& why) -> std::optional<Vec2> {
        if (AdsSdk* sdk = adsSdk(engine)) return sdk->closeControlPoint(why);
        why = "ad:close: this build has no ads SDK";
        return std::nullopt;
    };
#endif
#ifdef VELMORA_HAS_UI
    env.uiScreenPoint = [](const SceneObject& o) { return uiScreenPoint(o); };
    env.isInteractableControl = [](const Component& c) { return isInteractableControl(c); };
#endif
    return env;
}

}  // namespace velmora
