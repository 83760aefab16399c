// The physics module's entry points: its component types for the registry, and the system with
// its frame-phase handler for an engine.
#pragma once

#include "platform/core/module.h"

namespace velmora {

class TypeRegistry;
class Engine;

// BoxCollider, SphereCollider, CapsuleCollider, Rigidbody, CharacterController.
void registerPhysicsTypes(TypeRegistry& registry);
// Adds the PhysicsSystem and runs its step at FramePhase::PhysicsStep. Call before objects
// with colliders become active.
void installPhysics(Engine& engine);

namespace modules {
extern const Module physics;  // this module's line in the module table
}  // namespace modules

}  // namespace velmora
