// Sandbox registration.
#include "platform/core/engine.h"
#include "sandbox/sandbox_beacon.h"
#include "sandbox/sandbox_counter.h"
#include "sandbox/sandbox_load_counter.h"
#include "sandbox/sandbox_module.h"
#include "sandbox/sandbox_motion.h"
#include "sandbox/sandbox_scene_control.h"
#include "sandbox/sandbox_settings.h"
#include "sandbox/sandbox_ticker.h"

namespace velmora {

// Makes the sandbox components known to the type registry under fixed names and exposes that step
// through the module record, whose registerTypes points at this function.
void registerSandboxTypes(TypeRegistry& registry) {
    registry.addComponent<SandboxCounter>("SandboxCounter");
    registry.addComponent<SandboxSettings>("SandboxSettings");
    registry.addComponent<SandboxTicker>("SandboxTicker");
    registry.addComponent<SandboxBeacon>("SandboxBeacon");
    registry.addComponent<SandboxLoadCounter>("SandboxLoadCounter");
    registry.addComponent<SandboxSceneControl>("SandboxSceneControl");
    registry.addComponent<SandboxShuttle>("SandboxShuttle");
    registry.addComponent<SandboxTriggerCounter>("SandboxTriggerCounter");
}

// Empty because the components do their work through their own callbacks and operations.
void installSandbox(Engine&) {}

// Designated initialisers set these two members; others keep their defaults, and installSandbox
// isn't among those set.
const Module modules::sandbox{
    .name = "sandbox",
    .registerTypes = registerSandboxTypes,
};

}  // namespace velmora
