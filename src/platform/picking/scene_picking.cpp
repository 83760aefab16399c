// The camera-ray scene picker.
#include "platform/picking/scene_picking.h"

#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/physics/physics_module.h"
#include "platform/physics/physics_system.h"
#include "platform/ui/ui_module.h"
#include "platform/ui/ui_system.h"

namespace velmora {

// Gives the UI system a callback that turns a screen point into the nearest scene object hit by a
// camera ray. The UI system must exist before the callback can be set, so missing systems are
// installed first. The callback holds the engine by reference and looks up the main camera on each
// call, so a camera switch takes effect at once.
void installScenePicking(Engine& engine) {
    if (!engine.system<UiSystem>()) installUi(engine);
    if (!engine.system<PhysicsSystem>()) installPhysics(engine);
    engine.system<UiSystem>()->setScenePicker([&engine](const Vec2& screen) -> SceneObject* {
        Camera* cam = Camera::main(engine.world());
        if (!cam) return nullptr;
        RaycastHit hit;
        if (!physics(engine).raycast(cam->screenPointToRay(screen), kMaxRayDistance, kDefaultRaycastLayers, &hit)) return nullptr;
        return hit.object;
    });
}

const Module modules::picking{
    .name = "picking",
    .install = [](Engine& engine, const ModuleSettings& settings) { installScenePicking(engine); },
};

}  // namespace velmora
