// Build settings of a scene's navigation mesh: the agent size it is made for and the grid it is
// sampled on. The first active one in the scene is used; without one the defaults apply.
#pragma once

#include "platform/core/component.h"
#include "platform/core/type_registry.h"
#include "platform/nav/nav_mesh_builder.h"

namespace velmora {

class NavMeshSettings : public Component {
public:
    float agentRadius = NavBuildSettings{}.agentRadius;  // metres
    float agentHeight = NavBuildSettings{}.agentHeight;  // metres
    float maxClimb = NavBuildSettings{}.maxClimb;        // highest step, metres
    float maxSlope = NavBuildSettings{}.maxSlope;        // steepest walkable face, degrees
    float cellSize = NavBuildSettings{}.cellSize;        // horizontal sampling, metres
    float cellHeight = NavBuildSettings{}.cellHeight;    // vertical sampling, metres

    NavBuildSettings toBuildSettings() const {
        return {.agentRadius = agentRadius, .agentHeight = agentHeight, .maxClimb = maxClimb,
                .maxSlope = maxSlope, .cellSize = cellSize, .cellHeight = cellHeight};
    }

    static void describe(TypeBuilder<NavMeshSettings>& t) {
        t.field("agentRadius", &NavMeshSettings::agentRadius)
            .field("agentHeight", &NavMeshSettings::agentHeight)
            .field("maxClimb", &NavMeshSettings::maxClimb)
            .field("maxSlope", &NavMeshSettings::maxSlope)
            .field("cellSize", &NavMeshSettings::cellSize)
            .field("cellHeight", &NavMeshSettings::cellHeight);
    }
};

}  // namespace velmora
