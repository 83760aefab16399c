// Taps on 3D objects: where no UI element is under the pointer, the UI event system asks for the
// scene object under it, found by a ray from the main camera against the colliders. Controls on
// that object (an EventTrigger) then get the pointer as a UI control would.
#pragma once

#include "platform/core/module.h"

namespace velmora {

class Engine;
class SceneObject;

// Installs the camera-ray picker into the engine's UI system (installs UI and physics if needed).
void installScenePicking(Engine& engine);

namespace modules {
extern const Module picking;  // this module's line in the module table
}  // namespace modules

}  // namespace velmora
