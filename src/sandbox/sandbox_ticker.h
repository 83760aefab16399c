// A timed routine: every `interval` seconds of game time it counts a tick and logs "tick N".
// The routine ends when the object is deactivated and starts afresh when it is enabled again.
#pragma once

#include "platform/core/type_registry.h"

namespace velmora {

class SandboxTicker : public Component {
public:
    float interval = 0.5f;  // scaled seconds
    int ticks = 0;

    static void describe(TypeBuilder<SandboxTicker>& t);

    void onEnable() override;

private:
    Routine tickEvery();
};

}  // namespace velmora
