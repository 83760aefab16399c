// Settings that a toggle and a slider set through event bindings that pass on the control's
// own value (a bool, a float).
#pragma once

#include "platform/core/type_registry.h"

namespace velmora {

class SandboxSettings : public Component {
public:
    bool flag = false;
    float level = 0;  // 0..1 from the slider

    static void describe(TypeBuilder<SandboxSettings>& t);

    void setFlag(bool on);
    void setLevel(float value);
};

}  // namespace velmora
