// The repeating scheduled call.
#include "sandbox/sandbox_beacon.h"

#include "platform/core/engine.h"

namespace velmora {

// Counts and logs pulses on a repeating schedule that onStart sets up and stop cancels, with both
// calls finding it by the operation name "Pulse".
void SandboxBeacon::describe(TypeBuilder<SandboxBeacon>& t) {
    t.field("interval", &SandboxBeacon::interval)
        .field("pulses", &SandboxBeacon::pulses)
        .field("running", &SandboxBeacon::running)
        .op("Pulse", &SandboxBeacon::pulse)
        .op("Stop", &SandboxBeacon::stop);
}

void SandboxBeacon::onStart() {
    // The interval is read once here, so changing the field later leaves the running schedule
    // alone.
    scheduleRepeating("Pulse", interval, interval);
    running = true;
}

void SandboxBeacon::pulse() {
    ++pulses;
    engine().log().info("pulse " + std::to_string(pulses));
}

void SandboxBeacon::stop() {
    cancelScheduled("Pulse");
    running = false;
}

}  // namespace velmora
