// Corner turns of the tape roll.
#include "packing/tape_roller.h"

#include "packing/tape_controller.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/tween/tween_system.h"

namespace velmora {

// Reacts to the roll entering and leaving corner triggers. Entry raises the controller's
// IsGettingTurn, which halts the advance, then starts the turn and moves on to the next strip;
// TurnTaken clears the flag.
void TapeRoller::describe(TypeBuilder<TapeRoller>& t) { t.op("TurnTaken", &TapeRoller::TurnTaken); }

void TapeRoller::onTriggerEnter(Collider& other) {
    if (!other.object().compareTag("Angle")) return;
    TapeController* tape = TapeController::instance;
    if (tape) tape->IsGettingTurn = true;
    if (auto* marker = other.object().getComponent<GetTransition>())
        tweens(engine()).rotateLocal(object(), marker->Transition, 1.0f).ease(Ease::InOutBack);
    if (tape) tape->UpdateMask();
    // The delay equals the turn's length and ends the pause without waiting for an exit event,
    // since the roll's advance is halted meanwhile.
    schedule("TurnTaken", 1.0f);
}

void TapeRoller::onTriggerExit(Collider& other) {
    if (other.object().compareTag("Angle")) TurnTaken();
}

void TapeRoller::TurnTaken() {
    if (TapeController::instance) TapeController::instance->IsGettingTurn = false;
}

}  // namespace velmora
