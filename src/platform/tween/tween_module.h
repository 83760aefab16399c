// The tween module's entry points: its types for the registry and its system for an engine.
#pragma once

#include "platform/core/module.h"

namespace velmora {

class Engine;
class TypeRegistry;

// Registers the enums "Ease" and "TweenLoop", so components can hold them as scene fields.
void registerTweenTypes(TypeRegistry& registry);
// Adds the tween system to `engine` and runs its pass at FramePhase::Tweens; a second call
// does nothing.
void installTween(Engine& engine);

namespace modules {
extern const Module tween;  // this module's line in the module table
}  // namespace modules

}  // namespace velmora
