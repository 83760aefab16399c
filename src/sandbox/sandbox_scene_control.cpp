// Scene-wide sandbox actions.
#include "sandbox/sandbox_scene_control.h"

#include "platform/core/engine.h"

namespace velmora {

// Offers two operations that pass straight through to the engine's scene and time services,
// keeping no state here.
void SandboxSceneControl::describe(TypeBuilder<SandboxSceneControl>& t) {
    t.op("Reload", &SandboxSceneControl::reload).op("SetTimeScale", &SandboxSceneControl::setTimeScale);
}

// The active index is looked up at each call, so whichever scene is current gets reloaded.
void SandboxSceneControl::reload() { engine().scenes().load(engine().scenes().activeIndex()); }

void SandboxSceneControl::setTimeScale(float scale) { engine().time().setTimeScale(scale); }

}  // namespace velmora
