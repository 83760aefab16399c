// Registration of the physics component types and installation of the physics system.
#include "platform/physics/physics_module.h"

#include "platform/core/engine.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"

namespace velmora {

// A component type added to this module needs its own line here, under the name the registry is to
// hold it by.
void registerPhysicsTypes(TypeRegistry& registry) {
    registry.addComponent<BoxCollider>("BoxCollider");
    registry.addComponent<SphereCollider>("SphereCollider");
    registry.addComponent<CapsuleCollider>("CapsuleCollider");
    registry.addComponent<Rigidbody>("Rigidbody");
    registry.addComponent<CharacterController>("CharacterController");
}

// Calling this twice adds neither a second system nor a second step handler. The handler keeps a
// reference to the system, so the system must live for as long as the phase can run.
void installPhysics(Engine& engine) {
    if (engine.system<PhysicsSystem>()) return;
    PhysicsSystem& system = engine.addSystem(std::make_unique<PhysicsSystem>(engine));
    engine.onPhase(FramePhase::PhysicsStep, "physics: step the world, then deliver contacts", [&system] { system.step(); });
}

// The install lambda ignores its settings argument, so nothing in the module settings changes how
// physics is set up.
const Module modules::physics{
    .name = "physics",
    .registerTypes = registerPhysicsTypes,
    .install = [](Engine& engine, const ModuleSettings& settings) { installPhysics(engine); },
};

}  // namespace velmora
