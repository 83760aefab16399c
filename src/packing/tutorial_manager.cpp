// The tutorial.
#include "packing/tutorial_manager.h"

#include "ads/ads_manager.h"
#include "level/save_keys.h"
#include "packing/flap_controller.h"
#include "packing/tape_controller.h"
#include "platform/core/engine.h"

namespace velmora {

// Passes the tutorial's button presses on to the box and tape components and shows the outcome.
// Each taping stage stores itself in Tape when it starts, and its verdict comes back through
// OnTutorialCompleted or OnTutorialFail. Other controllers find this object through instance,
// whose presence also makes the tape controller run the tutorial verdict.
TutorialManager* TutorialManager::instance = nullptr;

void TutorialManager::describe(TypeBuilder<TutorialManager>& t) {
    t.field("TutorialElement", &TutorialManager::TutorialElement)
        .field("Box", &TutorialManager::Box)
        .field("Tape", &TutorialManager::Tape)
        .field("TutorialCompleted", &TutorialManager::TutorialCompleted)
        .field("TutorialFail", &TutorialManager::TutorialFail)
        .field("FailAdviceTxt", &TutorialManager::FailAdviceTxt)
        .field("IsBoxRotating", &TutorialManager::IsBoxRotating)
        .op("OnBoxLid", &TutorialManager::OnBoxLid)
        .op("OnTap", &TutorialManager::OnTap)
        .op("OnTutorialCompleted", &TutorialManager::OnTutorialCompleted)
        .op("OnTutorialFail", static_cast<void (TutorialManager::*)()>(&TutorialManager::OnTutorialFail))
        .op("Proceed", &TutorialManager::Proceed)
        .op("Restart", &TutorialManager::Restart);
}

// Published on creation as well as on start, so that the stage controllers' start hooks find it
// whichever of them starts first.
void TutorialManager::onCreate() { instance = this; }
void TutorialManager::onStart() {
    instance = this;
    if (AdsManager::instance) AdsManager::instance->GamePlayAds();
}

void TutorialManager::onDestroy() {
    if (instance == this) instance = nullptr;
}

// The flap controller is looked up on each press; a press with no Box or no such component is
// ignored.
void TutorialManager::OnBoxLid() {
    if (Box)
        if (auto* flaps = Box->getComponent<FlapController>()) flaps->CloseTheFlap();
}

// Tape changes when another taping stage starts, so looking the controller up on each press
// reaches the current one.
void TutorialManager::OnTap(bool isTap) {
    if (Tape)
        if (auto* tape = Tape->getComponent<TapeController>()) tape->OnTap(isTap);
}

void TutorialManager::OnTutorialCompleted() {
    if (TutorialCompleted) TutorialCompleted->setActive(true);
}

// Shows the panel and leaves the advice text as it is. This overload is the one registered as an
// operation, hence the cast in describe.
void TutorialManager::OnTutorialFail() {
    if (TutorialFail) TutorialFail->setActive(true);
}

void TutorialManager::OnTutorialFail(bool tooLong) {
    // The advice is written before the panel is shown, so the panel does not open with the text of
    // an earlier run.
    if (FailAdviceTxt)
        FailAdviceTxt->text = tooLong ? "Too long! Let go as soon as the roll reaches the end of the seam."
                                      : "Too short! Keep holding the tape button until the roll reaches the end of the seam.";
    OnTutorialFail();
}

void TutorialManager::Proceed() {
    // The tutorial flag is stored before the scene change is requested; Restart leaves it
    // untouched.
    engine().prefs().setInt(keys::kTutorial, 1);
    engine().scenes().load("GamePlay");
}

void TutorialManager::Restart() { engine().scenes().load(engine().scenes().activeIndex()); }

}  // namespace velmora
