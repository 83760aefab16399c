// Flap closing and the box turn.
#include "packing/flap_controller.h"

#include "level/game_manager.h"
#include "packing/sequence_handler.h"
#include "packing/tutorial_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/canvas_group.h"

namespace velmora {

void FlapController::describe(TypeBuilder<FlapController>& t) {
    t.field("count", &FlapController::count)
        .field("Box", &FlapController::Box)
        .field("InnerBox", &FlapController::InnerBox)
        .field("TapeOnBackSide", &FlapController::TapeOnBackSide)
        .field("BoxHavingGifts", &FlapController::BoxHavingGifts)
        .field("InputButton", &FlapController::InputButton)
        .field("IsBoxTime", &FlapController::IsBoxTime)
        .field("IsCompleted", &FlapController::IsCompleted)
        .field("IsTapping", &FlapController::IsTapping)
        .field("BoxRotationTime", &FlapController::BoxRotationTime)
        .field("BoxRotationValues", &FlapController::BoxRotationValues)
        .field("BoxPositionValues", &FlapController::BoxPositionValues)
        .field("TimeOfFlaping", &FlapController::TimeOfFlaping)
        .field("BoxFlip", &FlapController::BoxFlip)
        .field("BoxPlace", &FlapController::BoxPlace)
        .field("flap", &FlapController::flap)
        .op("CloseTheFlap", &FlapController::CloseTheFlap)
        .op("OnCameraPosition", &FlapController::OnCameraPosition);
}

static void play(const Ref<AudioSource>& s) {
    if (s) s->play();
}

void FlapController::onEnable() {
    if (InputButton) InputButton->setActive(true);
}

void FlapController::onStart() {
    Box = Ref<SceneObject>(&object());
    InnerBox = Ref<SceneObject>(object().child(0));
    if (InputButton) InputButton->setActive(true);
    if (gameManager::instance) gameManager::instance->Box = Box;
    if (TutorialManager::instance) TutorialManager::instance->Box = Box;
    OnCameraPosition();
}

void FlapController::OnCameraPosition() {
    play(BoxFlip);
    if (count < 0 || count >= static_cast<int>(flap.size()) || !InnerBox) {
        setTapping(false);
        return;
    }
    tweens(engine())
        .rotateLocal(InnerBox, flap[count].BoxRotation, 0.5f)
        .ease(Ease::InBack)
        .onComplete(this, [this] { setTapping(false); });
}

// The lid button shows that it is busy (dimmed) while presses are ignored, through a canvas
// group on it: the button stays operable, a press is simply ignored as before.
void FlapController::setTapping(bool busy) {
    IsTapping = busy;
    if (InputButton)
        if (auto* group = InputButton->getComponent<CanvasGroup>()) group->alpha = busy ? kBusyAlpha : 1.0f;
}

void FlapController::CloseTheFlap() {
    if (!IsTapping) {
        if (!IsBoxTime && !IsCompleted) {
            if (count >= 0 && count < static_cast<int>(flap.size()) && flap[count].Door) {
                SceneObject& door = *flap[count].Door;
                if (auto* sound = door.getComponent<AudioSource>()) sound->play();
                tweens(engine())
                    .rotateLocal(door, flap[count].FlapCloseTrans, TimeOfFlaping)
                    .ease(Ease::InBack)
                    .onComplete(this, [this] { flapClosed(); });
            }
        } else if (IsBoxTime && Box) {
            play(BoxFlip);
            tweens(engine())
                .rotateLocal(Box, BoxRotationValues, BoxRotationTime)
                .ease(Ease::InOutBack)
                .onComplete(this, [this] { boxTurned(); });
        }
    }
    setTapping(true);
}

void FlapController::flapClosed() {
    count += 1;
    const int total = static_cast<int>(flap.size());
    if (count <= 7) schedule("OnCameraPosition", 0.5f);
    if (count == total / 2) {
        if (TutorialManager::instance) TutorialManager::instance->IsBoxRotating = true;
        IsBoxTime = true;
        if (SequenceHandler::instance) SequenceHandler::instance->OnTaping();
        if (InputButton) InputButton->setActive(false);
        if (TapeOnBackSide) TapeOnBackSide->setActive(true);
    }
    if (count == total) {
        IsCompleted = true;
        if (InputButton) InputButton->setActive(false);
        if (SequenceHandler::instance) SequenceHandler::instance->OnTaping();
    }
}

void FlapController::boxTurned() {
    IsBoxTime = false;
    play(BoxPlace);
    if (!Box) return;
    tweens(engine())
        .moveLocal(Box, BoxPositionValues, BoxRotationTime)
        .ease(Ease::InOutBack)
        .onComplete(this, [this] { boxPlaced(); });
}

void FlapController::boxPlaced() {
    setTapping(false);
    if (SequenceHandler::instance) SequenceHandler::instance->OnGiftPlacing();
    if (BoxHavingGifts) BoxHavingGifts->setActive(true);
    if (InputButton) InputButton->setActive(false);
    if (TutorialManager::instance) TutorialManager::instance->IsBoxRotating = false;
}

}  // namespace velmora
