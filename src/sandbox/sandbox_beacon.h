// A scheduled call: the Pulse operation is called by name every `interval` seconds of game
// time from the start, until the Stop operation (bound to a button) cancels it.
#pragma once

#include "platform/core/type_registry.h"

namespace velmora {

class SandboxBeacon : public Component {
public:
    float interval = 1.0f;  // scaled seconds
    int pulses = 0;
    bool running = false;

    static void describe(TypeBuilder<SandboxBeacon>& t);

    void onStart() override;
    void pulse();
    void stop();
};

}  // namespace velmora
