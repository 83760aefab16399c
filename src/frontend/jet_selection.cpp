// The model-selection panel.
#include "frontend/jet_selection.h"

#include <algorithm>

#include "frontend/main_menu_controller.h"
#include "level/save_keys.h"
#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"

namespace velmora {

namespace {

// Runs the model-selection panel around arrayIndex, the model being viewed. Paging changes the
// index and the buttons, and onUpdate then glides the camera to whatever cameraTarget works out
// for it. Ownership and the selected model live in the stored preferences, so they are read again
// whenever needed. Buying takes two calls: Buy opens a prompt, and Yes records ownership of the
// model at arrayIndex at that moment. Object references are tested before use, so a panel with
// some of them unset still works.
void show(const Ref<SceneObject>& o, bool shown) {
    if (o) o->setActive(shown);
}

// Does nothing when the object is unset or carries no Button.
void setInteractable(const Ref<SceneObject>& o, bool on) {
    if (o)
        if (auto* b = o->getComponent<Button>()) b->interactable = on;
}

}  // namespace

void JetSelection::describe(TypeBuilder<JetSelection>& t) {
    t.field("buyButton", &JetSelection::buyButton)
        .field("selectButton", &JetSelection::selectButton)
        .field("selectedButton", &JetSelection::selectedButton)
        .field("NECMessage", &JetSelection::NECMessage)
        .field("ConfirmBuy", &JetSelection::ConfirmBuy)
        .field("nextButton", &JetSelection::nextButton)
        .field("previousButton", &JetSelection::previousButton)
        .field("hud", &JetSelection::hud)
        .field("StoreCamera", &JetSelection::StoreCamera)
        .field("cameraOffset", &JetSelection::cameraOffset)
        .field("Loading", &JetSelection::Loading)
        .field("ModelSpecs", &JetSelection::ModelSpecs)
        .field("arrayIndex", &JetSelection::arrayIndex)
        .field("Items", &JetSelection::Items)
        .field("Play", &JetSelection::Play)
        .op("Next", &JetSelection::Next)
        .op("Previous", &JetSelection::Previous)
        .op("Buy", &JetSelection::Buy)
        .op("Select", &JetSelection::Select)
        .op("OKButton", &JetSelection::OKButton)
        .op("Yes", &JetSelection::Yes)
        .op("No", &JetSelection::No)
        .op("BtnSoundControl", &JetSelection::BtnSoundControl);
}

// Only a stored value of exactly 1 counts as owned.
bool JetSelection::owned(int model) const { return engine().prefs().getInt(keys::buyItemKey(model)) == 1; }

// With Items 3, next is disabled at index 2 and previous at index 0. The limit is Items, not the
// length of ModelSpecs, so the two have to agree for each page to have a model.
void JetSelection::pagingButtons() {
    setInteractable(nextButton, arrayIndex != Items - 1);
    setInteractable(previousButton, arrayIndex != 0);
}

void JetSelection::BtnSoundControl() {
    if (MainMenuController* menu = MainMenuController::instance) menu->buttonClick();
}

void JetSelection::onEnable() {
    engine().time().setTimeScale(1.0f);
    // Model 0 is made owned before the check below, so it passes on a first visit, and onDisable
    // can always fall back to it.
    engine().prefs().setInt(keys::buyItemKey(0), 1);
    if (Play) Play->object().setActive(false);
    if (owned(arrayIndex)) {
        show(buyButton, false);
        show(selectButton, true);
    }
    pagingButtons();
}

void JetSelection::onDisable() {
    if (owned(arrayIndex)) return;
    const int selected = engine().prefs().getInt(keys::kEquipedItem);
    // The stored index is checked for range and ownership before use: with Items 3, a stored 7
    // gives model 0.
    arrayIndex = selected >= 0 && selected < Items && owned(selected) ? selected : 0;
    Vec3 target;
    // The camera jumps here instead of gliding, because it has to be in place when the panel is
    // left.
    if (cameraTarget(target)) StoreCamera->transform().setPosition(target);
}

// The index is checked against the list itself because Items may differ from its length. On false,
// out is not written, so callers must test the result first.
bool JetSelection::cameraTarget(Vec3& out) const {
    if (!StoreCamera || arrayIndex < 0 || arrayIndex >= static_cast<int>(ModelSpecs.size())) return false;
    // For a model at (10, 0, 0), a camera facing (0, 0, 1) and the default offset, the result is
    // (10, 1, -15): 15 units back and 1 up.
    out = ModelSpecs[arrayIndex].itemPos - kCameraDistance * StoreCamera->transform().forward() + cameraOffset;
    return true;
}

void JetSelection::onUpdate() {
    Vec3 target;
    if (!cameraTarget(target)) return;
    Transform& cam = StoreCamera->transform();
    // A frame of 0.02 s covers a tenth of the remaining way, so the glide slows as it nears the
    // model. The cap matters for frames longer than 0.2 s, which would otherwise carry the camera
    // past the target.
    const float t = std::min(engine().time().deltaTime() * kGlideRate, 1.0f);
    cam.setPosition(glm::mix(cam.position(), target, t));
}

void JetSelection::Next() {
    BtnSoundControl();
    if (arrayIndex < Items - 1) {
        ++arrayIndex;
        if (owned(arrayIndex) && arrayIndex == engine().prefs().getInt(keys::kEquipedItem)) {
            show(selectButton, true);
        } else if (owned(arrayIndex)) {
            show(buyButton, false);
            show(selectButton, true);
            show(selectedButton, false);
            if (Play) Play->object().setActive(false);
        } else {
            show(buyButton, true);
            show(selectButton, false);
            show(selectedButton, false);
            if (Play) Play->object().setActive(false);
        }
    }
    // Called even when the index did not move, so the paging buttons match the index after every
    // press.
    pagingButtons();
}

void JetSelection::Previous() {
    BtnSoundControl();
    if (arrayIndex > 0) {
        --arrayIndex;
        if (owned(arrayIndex)) {
            show(buyButton, false);
            show(selectButton, true);
        } else {
            show(buyButton, true);
            show(selectButton, false);
            show(selectedButton, false);
            if (Play) Play->object().setActive(false);
        }
    }
    pagingButtons();
}

// A stored level of 4 brings up the message and 5 the prompt. Either one hides the hud, and Yes,
// No and OKButton each bring it back.
void JetSelection::Buy() {
    BtnSoundControl();
    if (engine().prefs().getInt(keys::kLevelNumber) >= kLevelToBuy)
        show(ConfirmBuy, true);
    else
        show(NECMessage, true);
    show(hud, false);
}

// Ownership is written before the buttons change. The model is not selected by this; that takes a
// separate Select.
void JetSelection::Yes() {
    BtnSoundControl();
    engine().prefs().setInt(keys::buyItemKey(arrayIndex), 1);
    show(buyButton, false);
    show(selectButton, true);
    show(selectedButton, false);
    show(ConfirmBuy, false);
    show(hud, true);
}

void JetSelection::No() {
    BtnSoundControl();
    show(hud, true);
    show(ConfirmBuy, false);
}

void JetSelection::OKButton() {
    BtnSoundControl();
    show(NECMessage, false);
    show(hud, true);
}

void JetSelection::Select() {
    BtnSoundControl();
    // Ownership is tested again here, so a locked model is not stored as the selected one even if
    // the button is pressed while it is in view.
    if (owned(arrayIndex)) engine().prefs().setInt(keys::kEquipedItem, arrayIndex);
}

}  // namespace velmora
