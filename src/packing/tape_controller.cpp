// Taping and its verdict.
#include "packing/tape_controller.h"

#include "level/game_manager.h"
#include "packing/effects_container.h"
#include "packing/rotate_around.h"
#include "packing/sequence_handler.h"
#include "packing/tutorial_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/tween/tween_system.h"

namespace velmora {

// Runs a taping stage from button press to verdict. OnTap starts and stops the advance, onUpdate
// grows Progress and moves the roll, and a release leads through the lift tween to Results or
// ResultsForTutorial, depending on which manager exists. Both grade Progress with judgeTape and
// either end the run or hand control back to the SequenceHandler for another flap stage. The
// roller shares IsGettingTurn and calls UpdateMask at corners, reaching the stage through
// instance, which belongs to the controller started last.
TapeController* TapeController::instance = nullptr;

TapeVerdict judgeTape(float progress) {
    // Each upper bound belongs to its own range: 90.5 and 155 pass, 155.5 is too long. At 100 per
    // second a pass takes more than 0.9 s and at most 1.55 s of advance, corner pauses not
    // counted.
    if (progress <= 90) return TapeVerdict::TooShort;
    if (progress <= 155) return TapeVerdict::Pass;
    return TapeVerdict::TooLong;
}

void TapeController::describe(TypeBuilder<TapeController>& t) {
    t.field("TapeRoll", &TapeController::TapeRoll)
        .field("InputButton", &TapeController::InputButton)
        .field("TapeNum", &TapeController::TapeNum)
        .field("Progress", &TapeController::Progress)
        .field("IsGettingTurn", &TapeController::IsGettingTurn)
        .field("IsGettingTap", &TapeController::IsGettingTap)
        .field("TapeStart", &TapeController::TapeStart)
        .field("TapeLoop", &TapeController::TapeLoop)
        .field("TapeEnd", &TapeController::TapeEnd)
        .field("PassSound", &TapeController::PassSound)
        .field("FailSound", &TapeController::FailSound)
        .field("TapeMasks", &TapeController::TapeMasks)
        .op("OnTap", &TapeController::OnTap)
        .op("OnLiftingTap", &TapeController::OnLiftingTap)
        .op("UpdateMask", &TapeController::UpdateMask)
        .op("Results", &TapeController::Results)
        .op("ResultsForTutorial", &TapeController::ResultsForTutorial);
}

void TapeController::play(const Ref<AudioSource>& s) {
    if (s) s->play();
}

void TapeController::onStart() {
    instance = this;
    if (InputButton) InputButton->setActive(true);
    // The managers get this stage's object so that button presses reach the stage started last;
    // TutorialManager::OnTap looks up the controller on it.
    if (gameManager::instance) gameManager::instance->Tape = Ref<SceneObject>(&object());
    if (TutorialManager::instance) TutorialManager::instance->Tape = Ref<SceneObject>(&object());
}

void TapeController::onDestroy() {
    if (instance == this) instance = nullptr;
}

void TapeController::onUpdate() {
    if (!IsGettingTap || IsGettingTurn || !TapeRoll) return;
    const float dt = engine().time().deltaTime();
    // Progress and movement share the same dt and the same pauses, so 100 of Progress stands for
    // one unit of advance. A frame of 0.02 s adds 2 and moves the roll 0.02.
    Progress += 100.0f * dt;
    // Backwards along the roll's own -z, at one unit per second.
    TapeRoll->transform().translate({0, 0, -dt}, Space::Local);
}

void TapeController::OnTap(bool isTap) {
    play(TapeStart);
    play(TapeLoop);
    if (isTap) {
        IsGettingTap = true;
    } else {
        // Cleared before the lift starts, so onUpdate no longer pushes the roll while the tween is
        // moving it.
        IsGettingTap = false;
        OnLiftingTap();
    }
}

// An index outside the list or an empty strip reference is ignored, so callers can pass fixed
// indices without knowing how many strips the stage has.
void TapeController::detachStrip(int index) {
    if (index < 0 || index >= static_cast<int>(TapeMasks.size())) return;
    if (SceneObject* strip = TapeMasks[index].TapeMaskObj.get()) strip->setParent(nullptr, true);
}

void TapeController::OnLiftingTap() {
    // The strips leave the hierarchy before the roll lifts, so the lift cannot carry along one
    // that is parented to it.
    for (int i = 0; i < 3; ++i) detachStrip(i);
    play(TapeEnd);
    if (TapeLoop) TapeLoop->stop();
    if (!TapeRoll) return;
    // The verdict waits for the one-second lift to finish and is reached only through this
    // callback, so a stage without a roll gets none.
    tweens(engine()).moveLocal(TapeRoll, {10, 0.4f, -10}, 1.0f).ease(Ease::InOutBack).onComplete(this, [this] {
        if (gameManager::instance) Results();
        if (TutorialManager::instance) ResultsForTutorial();
        if (InputButton) InputButton->setActive(false);
    });
}

// Moves on to the next segment at a corner: from TapeNum 0 it becomes 1, strip 1 is shown and
// strip 0 is detached. Raising TapeNum also freezes the old strip, since a TapeStrip stretches
// only while its index equals TapeNum. The count stops at 3.
void TapeController::UpdateMask() {
    if (TapeNum > 2) return;
    TapeNum += 1;
    if (TapeNum < static_cast<int>(TapeMasks.size()) && TapeMasks[TapeNum].TapeMaskObj)
        TapeMasks[TapeNum].TapeMaskObj->setActive(true);
    detachStrip(TapeNum - 1);
}

// The main camera carries the RotateAround and this switches it on; without a camera or that
// component nothing happens.
void TapeController::startOrbit() {
    if (Camera* cam = Camera::main(engine().world()))
        if (auto* orbit = cam->object().getComponent<RotateAround>()) orbit->setEnabled(true);
}

// Detached strips are no longer children of the stage, so hiding the stage root does not hide them
// and they are switched off one by one. The limit of 3 matches the strips that OnLiftingTap
// detaches.
void TapeController::hideFirstStrips() {
    for (int i = 0; i < 3 && i < static_cast<int>(TapeMasks.size()); ++i)
        if (TapeMasks[i].TapeMaskObj) TapeMasks[i].TapeMaskObj->setActive(false);
}

// The first taping passed: back to the flap stage, the strips laid so far hidden.
void TapeController::passFirstTaping(SequenceHandler& sequence) {
    // The count decides both which root the next OnTaping shows and whether the next pass finishes
    // the level.
    sequence.TapingCount = 1;
    sequence.OnFlapping();
    hideFirstStrips();
}

void TapeController::Results() {
    // The level ended while the roll was lifting (the countdown ran out): no second outcome.
    if (gameManager::instance && gameManager::instance->levelHasEnded()) return;
    SequenceHandler* sequence = SequenceHandler::instance;
    switch (judgeTape(Progress)) {
        case TapeVerdict::TooShort:
            engine().log().info("Fail");
            startOrbit();
            play(FailSound);
            // A short tape opens the popup without reporting a level failure; the too-long case
            // goes through OnLevelFail instead.
            if (sequence && sequence->FailPopup) sequence->FailPopup->setActive(true);
            break;
        case TapeVerdict::Pass:
            // With Progress 120, a TapingCount of 0 returns to the flaps and a TapingCount of 1
            // completes the level.
            if (sequence && sequence->TapingCount != 0) {
                engine().log().info("pass");
                startOrbit();
                if (EffectsContainer::instance && EffectsContainer::instance->ConfettiEffect)
                    EffectsContainer::instance->ConfettiEffect->setActive(true);
                if (gameManager::instance) gameManager::instance->OnLevelComplete();
                play(PassSound);
            } else if (sequence) {
                passFirstTaping(*sequence);
            }
            break;
        case TapeVerdict::TooLong:
            engine().log().info("Fail");
            if (gameManager::instance) gameManager::instance->OnLevelFail(gameManager::FailCause::TapeTooLong);
            startOrbit();
            play(FailSound);
            break;
    }
}

// Grades the run as Results does, but sends the outcome to the TutorialManager, where the flag
// passed to OnTutorialFail picks the too-short or too-long advice.
void TapeController::ResultsForTutorial() {
    SequenceHandler* sequence = SequenceHandler::instance;
    TutorialManager* tutorial = TutorialManager::instance;
    switch (judgeTape(Progress)) {
        case TapeVerdict::TooShort:
            startOrbit();
            play(FailSound);
            if (tutorial) tutorial->OnTutorialFail(false);
            break;
        case TapeVerdict::Pass:
            if (sequence && sequence->TapingCount != 0) {
                startOrbit();
                if (EffectsContainer::instance && EffectsContainer::instance->ConfettiEffect)
                    EffectsContainer::instance->ConfettiEffect->setActive(true);
                if (tutorial) tutorial->OnTutorialCompleted();
                play(PassSound);
            } else if (sequence) {
                passFirstTaping(*sequence);
            }
            break;
        case TapeVerdict::TooLong:
            startOrbit();
            if (tutorial) tutorial->OnTutorialFail(true);
            play(FailSound);
            break;
    }
}

}  // namespace velmora
