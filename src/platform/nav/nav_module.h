// The navigation module's public face: its component types and its installation into an
// engine (the system, the scene-loaded build and the per-frame agent pass).
#pragma once

#include "platform/core/engine.h"
#include "platform/core/module.h"
#include "platform/core/type_registry.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_mesh_settings.h"
#include "platform/nav/nav_obstacle.h"
#include "platform/nav/nav_surface.h"
#include "platform/nav/navigation_system.h"

namespace velmora {

// NavSurface, NavObstacle, NavMeshSettings, NavAgent and the enum NavPathStatus.
void registerNavTypes(TypeRegistry& registry);
// Adds the NavigationSystem: it builds the mesh whenever a scene has loaded and steps the agents
// at FramePhase::Animation with scaled time. Installing twice does nothing more.
void installNav(Engine& engine);

namespace modules {
extern const Module nav;  // this module's line in the module table
}  // namespace modules

}  // namespace velmora
