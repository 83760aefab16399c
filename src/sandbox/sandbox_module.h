// The sandbox module's interface: registering its demo components.
#pragma once

#include "platform/core/module.h"

namespace velmora {

class Engine;
class TypeRegistry;

// Registers SandboxCounter, SandboxSettings, SandboxTicker, SandboxBeacon, SandboxLoadCounter
// and SandboxSceneControl.
void registerSandboxTypes(TypeRegistry& registry);
// The sandbox has no system of its own; here for the host's install step.
void installSandbox(Engine& engine);

namespace modules {
extern const Module sandbox;  // this module's line in the module table
}  // namespace modules

}  // namespace velmora
