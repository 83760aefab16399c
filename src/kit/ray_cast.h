// A probe straight ahead of its object, `Range` long, cast every frame. It has no effect on the
// game; with the host's debug drawing on it shows as a line, red when it hit a collider and
// white when it did not, and a normal run draws nothing.
#pragma once

#include "platform/core/component.h"
#include "platform/core/type_registry.h"
#include "platform/render/debug_draw.h"

namespace velmora {

class RayCast : public Component, public DebugDrawable {
public:
    float Range = 2;  // world units

    static void describe(TypeBuilder<RayCast>& t);
    void onEnable() override;
    void onDisable() override;
    void onUpdate() override;
    void drawDebug(DebugDraw& draw) const override;
    // Whether the last probe hit a collider.
    bool lastHit() const { return lastHit_; }

private:
    bool lastHit_ = false;
};

}  // namespace velmora
