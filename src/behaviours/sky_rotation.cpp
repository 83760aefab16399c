// The turning sky.
#include "behaviours/sky_rotation.h"

#include "platform/core/engine.h"
#include "platform/render/render_world.h"
#include "platform/render/scene_environment.h"

namespace velmora {

// Keeps adding to x even while the render world, environment or sky material is absent, so a sky
// that appears later takes the angle reached by then. The angle is not wrapped.
void SkyRotation::onPhysicsStep() {
    x += offsetSpeed * engine().time().deltaTime();
    const RenderWorld* world = engine().system<RenderWorld>();
    SceneEnvironment* env = world ? world->environment() : nullptr;
    if (Material* sky = env ? env->skyMaterial.get() : nullptr) sky->setFloat("_Rotation", x);
}

}  // namespace velmora
