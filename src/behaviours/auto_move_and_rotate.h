// Steady drift and spin: every frame, moves and turns its object by so much per second, in world
// space or in its own; with ignoreTimescale it runs on real time, so it keeps going while the game
// is frozen by a time scale of 0.
#pragma once

#include "platform/core/component.h"
#include "platform/core/transform.h"
#include "platform/core/type_registry.h"

namespace velmora {

// A per-second amount and the space it applies in ("Self": the object's own axes).
struct Vector3andSpace {
    Vec3 value{0, 0, 0};
    Space space = Space::Local;

    static void describe(TypeBuilder<Vector3andSpace>& t) {
        t.field("value", &Vector3andSpace::value).field("space", &Vector3andSpace::space);
    }
};

class AutoMoveAndRotate : public Component {
public:
    Vector3andSpace moveUnitsPerSecond;
    Vector3andSpace rotateDegreesPerSecond;
    bool ignoreTimescale = false;
    float m_LastRealTime = 0;  // real seconds since start-up at the last frame

    static void describe(TypeBuilder<AutoMoveAndRotate>& t);
    void onStart() override;
    void onUpdate() override;
};

}  // namespace velmora
