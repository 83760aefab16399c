// Walkable ground for the navigation mesh: a box in the object's local space whose upward
// faces (the top, for an unrotated box) agents walk on. Read when the mesh is built.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/type_registry.h"

namespace velmora {

class NavSurface : public Component {
public:
    Vec3 center{0, 0, 0};  // local space, metres
    Vec3 size{1, 1, 1};    // full extents, local space, metres

    static void describe(TypeBuilder<NavSurface>& t) { t.field("center", &NavSurface::center).field("size", &NavSurface::size); }
};

}  // namespace velmora
