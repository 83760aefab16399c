// A box that blocks navigation: the mesh gets a hole under its footprint, widened by the agent
// radius, wherever an agent standing there would overlap the box. Read when the mesh is built.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/type_registry.h"

namespace velmora {

class NavObstacle : public Component {
public:
    Vec3 center{0, 0, 0};  // local space, metres
    Vec3 size{1, 1, 1};    // full extents, local space, metres

    static void describe(TypeBuilder<NavObstacle>& t) { t.field("center", &NavObstacle::center).field("size", &NavObstacle::size); }
};

}  // namespace velmora
