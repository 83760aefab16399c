// The tape roll: turns at the seam's corner markers (objects tagged "Angle" carrying
// GetTransition), pausing the advance while it turns. GetTransition is the marker's turn.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/type_registry.h"

namespace velmora {

class GetTransition : public Component {
public:
    Vec3 Transition{0};  // the roll's local Euler angles after the turn at this corner (degrees)
    static void describe(TypeBuilder<GetTransition>& t) { t.field("Transition", &GetTransition::Transition); }
};

class TapeRoller : public Component {
public:
    static void describe(TypeBuilder<TapeRoller>& t);
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
    // Ends the corner pause.
    void TurnTaken();
};

}  // namespace velmora
