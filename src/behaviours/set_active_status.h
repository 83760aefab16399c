// Switches its own scene object on (SetActiveTrue, which wins) or off (SetActiveFalse) Delay
// scaled seconds after it starts, by the timed routine OnStatusUpdate; with neither flag it does
// nothing. Even with Delay 0 it acts on a later frame, never inside its start hook.
#pragma once

#include "platform/core/component.h"
#include "platform/core/type_registry.h"

namespace velmora {

class SetActiveStatus : public Component {
public:
    bool SetActiveTrue = false;
    bool SetActiveFalse = false;
    float Delay = 0;  // scaled seconds

    static void describe(TypeBuilder<SetActiveStatus>& t);
    void onStart() override;

private:
    Routine OnStatusUpdate();
};

}  // namespace velmora
