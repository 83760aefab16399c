// The model-selection panel beside the main menu: the camera glides from model to model as the
// player pages; a model can be bought (no cash: allowed once the stored level number reaches 5,
// after a confirmation prompt) and an owned one selected. Every button plays the main menu's
// click through the live MainMenuController.
#pragma once

#include <vector>

#include "frontend/selected_model_characteristics.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/type_registry.h"

namespace velmora {

class Button;
class Camera;

class JetSelection : public Component {
public:
    static constexpr int kLevelToBuy = 5;           // "Level_Number" from which buying is allowed
    static constexpr float kCameraDistance = 15.0f;  // world units in front of the camera
    static constexpr float kGlideRate = 5.0f;       // share of the distance per second

    Ref<SceneObject> buyButton;
    Ref<SceneObject> selectButton;
    Ref<SceneObject> selectedButton;
    Ref<SceneObject> NECMessage;
    Ref<SceneObject> ConfirmBuy;
    Ref<SceneObject> nextButton;
    Ref<SceneObject> previousButton;
    Ref<SceneObject> hud;
    Ref<Camera> StoreCamera;
    Vec3 cameraOffset{0, 1, 0};
    Ref<SceneObject> Loading;
    std::vector<SelectedModelCharacteristics> ModelSpecs;
    int arrayIndex = 0;
    int Items = 0;
    Ref<Button> Play;

    static void describe(TypeBuilder<JetSelection>& t);

    void onEnable() override;
    // Leaving the panel on a locked model goes back to the selected one (or the first), so the
    // menu behind shows a truck the player has.
    void onDisable() override;
    void onUpdate() override;

    // Pages to the next / previous model (never past the ends) and updates the buttons.
    void Next();
    void Previous();
    // Shows the confirmation prompt from "Level_Number" 5 on, else the not-yet message.
    void Buy();
    // Stores "EquipedItem" = arrayIndex when that model is owned.
    void Select();
    // Closes the not-yet message.
    void OKButton();
    // Makes the model shown owned ("BuyItem_" + arrayIndex = 1; no cash is paid).
    void Yes();
    // Closes the prompt without buying.
    void No();
    // Plays the main menu's button click.
    void BtnSoundControl();

    // Where the camera glides to for the model at arrayIndex; false without a camera or a model there.
    bool cameraTarget(Vec3& out) const;

private:
    bool owned(int model) const;
    void pagingButtons();
};

}  // namespace velmora
