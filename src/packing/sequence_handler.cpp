// Stage switching.
#include "packing/sequence_handler.h"

#include "packing/tutorial_manager.h"
#include "platform/core/engine.h"

namespace velmora {

// Moves a packing level between its stages by switching root objects on and off. Each stage method
// shows its own root and then asks showHint for the matching tutorial hint, which does nothing
// when no tutorial is present. Starting publishes the instance and enters the flap stage. The tape
// controller later sets TapingCount and calls OnFlapping again, so the next OnTaping picks the
// second taping root.
SequenceHandler* SequenceHandler::instance = nullptr;

void SequenceHandler::describe(TypeBuilder<SequenceHandler>& t) {
    t.field("Flapping", &SequenceHandler::Flapping)
        .field("Taping", &SequenceHandler::Taping)
        .field("Taping2nd", &SequenceHandler::Taping2nd)
        .field("GiftPlacing", &SequenceHandler::GiftPlacing)
        .field("FailPopup", &SequenceHandler::FailPopup)
        .field("TapingCount", &SequenceHandler::TapingCount)
        .op("OnFlapping", &SequenceHandler::OnFlapping)
        .op("OnTaping", &SequenceHandler::OnTaping)
        .op("OnGiftPlacing", &SequenceHandler::OnGiftPlacing)
        .op("Restart", &SequenceHandler::Restart);
}

void SequenceHandler::onStart() {
    instance = this;
    OnFlapping();
}

void SequenceHandler::onDestroy() {
    // The check keeps a newer handler published when an older one is destroyed after it.
    if (instance == this) instance = nullptr;
}

static void show(const Ref<SceneObject>& o, bool shown) {
    if (o) o->setActive(shown);
}

// Hides all hints first, so at most one is left showing; an index outside the list leaves them all
// hidden.
void SequenceHandler::showHint(int index) {
    TutorialManager* tutorial = TutorialManager::instance;
    if (!tutorial) return;
    for (auto& hint : tutorial->TutorialElement) show(hint, false);
    if (index >= 0 && index < static_cast<int>(tutorial->TutorialElement.size())) show(tutorial->TutorialElement[index], true);
}

void SequenceHandler::OnFlapping() {
    show(Flapping, true);
    show(Taping, false);
    show(GiftPlacing, false);
    // Hint 3 replaces hint 0 while the box is turning.
    showHint(TutorialManager::instance && TutorialManager::instance->IsBoxRotating ? 3 : 0);
}

void SequenceHandler::OnTaping() {
    // The second taping root is only ever shown; the first stays as the last stage left it.
    if (TapingCount == 0) show(Taping, true);
    else if (TapingCount == 1) show(Taping2nd, true);
    show(Flapping, false);
    show(GiftPlacing, false);
    showHint(2);
}

void SequenceHandler::OnGiftPlacing() {
    show(GiftPlacing, true);
    show(Flapping, false);
    show(Taping, false);
    showHint(1);
}

void SequenceHandler::Restart() { engine().scenes().load(engine().scenes().activeIndex()); }

}  // namespace velmora
