// Destroys its own scene object 3 scaled seconds after it starts, by a timed routine (frozen
// while the time scale is 0; a deactivated object's routine ends for good).
#pragma once

#include "platform/core/component.h"
#include "platform/core/type_registry.h"

namespace velmora {

class AutoDestroy : public Component {
public:
    static constexpr float kDelay = 3.0f;  // scaled seconds

    static void describe(TypeBuilder<AutoDestroy>&) {}
    void onStart() override;

private:
    Routine DestroyLater();
};

}  // namespace velmora
