// A probe straight ahead of its object, `Range` long, cast every frame. It has no effect on the
// game; what it last hit can be read by tools, and a build draws no debug line.
#pragma once

#include "platform/core/component.h"
#include "platform/core/type_registry.h"

namespace velmora {

class RayCast : public Component {
public:
    float Range = 2;  // world units

    static void describe(TypeBuilder<RayCast>& t);
    void onUpdate() override;
    // Whether the last probe hit a collider.
    bool lastHit() const { return lastHit_; }

private:
    bool lastHit_ = false;
};

}  // namespace velmora
