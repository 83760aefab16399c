// Sandbox settings.
#include "sandbox/sandbox_settings.h"

#include "platform/core/engine.h"

namespace velmora {

// Stores the values passed to its two operations in plain fields; only a flag change is logged.
void SandboxSettings::describe(TypeBuilder<SandboxSettings>& t) {
    t.field("flag", &SandboxSettings::flag)
        .field("level", &SandboxSettings::level)
        .op("SetFlag", &SandboxSettings::setFlag)
        .op("SetLevel", &SandboxSettings::setLevel);
}

void SandboxSettings::setFlag(bool on) {
    flag = on;
    // The std::string comes first because two character pointers can't be joined with +.
    engine().log().info(std::string("flag ") + (on ? "on" : "off"));
}

void SandboxSettings::setLevel(float value) { level = value; }

}  // namespace velmora
