// The animator module's public face: the types it registers and the system it installs.
// Controllers are assets (animators/*.json, docs/animator.md) loaded through engine.assets().
#pragma once

#include "platform/anim/animation_system.h"
#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/anim/state_hook.h"
#include "platform/core/module.h"

namespace velmora {

class Engine;
class TypeRegistry;

// Registers Animator, its enums and the built-in state hook SetBoolOnEnter.
void registerAnimTypes(TypeRegistry& registry);
// Adds the animation system, the controller loader and the Animation / AfterLateUpdate passes.
// Installing twice does nothing more.
void installAnim(Engine& engine);
// The installed system; installAnim must have run on `engine`.
AnimationSystem& animation(Engine& engine);

namespace modules {
extern const Module anim;  // this module's line in the module table
}  // namespace modules

}  // namespace velmora
