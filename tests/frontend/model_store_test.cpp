// The model store: the enable sequence, buying refused before level 5 and allowed after,
// selecting, the paging buttons' interactable ends, and the camera glide.
#include "frontend/jet_selection.h"
#include "frontend/main_menu_controller.h"
#include "frontend_fixture.h"
#include "level/save_keys.h"
#include "platform/core/camera.h"
#include "platform/ui/button.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// The panel starts inactive, so its enable code runs only when a test activates it. The two
// prompts sit beside Hud and not inside it, which lets them stay visible while Hud is hidden.
// `Items` matches the three places in `ModelSpecs`, set 6 units apart along x.
const char* kModelScene = R"({"objects": [
    {"name": "Menu", "components": [{"type": "MainMenuController", "fields": {"btnSound": "/Click"}}]},
    {"name": "Click", "components": [{"type": "AudioSource", "fields": {"clip": "builtin:click"}}]},
    {"name": "Cam", "rotation": [20, 0, 0], "components": [{"type": "Camera"}]},
    {"name": "Panel", "active": false, "components": [{"type": "JetSelection", "fields": {
        "buyButton": "/Panel/Hud/Buy", "selectButton": "/Panel/Hud/Select", "selectedButton": "/Panel/Hud/Selected",
        "NECMessage": "/Panel/NotYet", "ConfirmBuy": "/Panel/Confirm", "nextButton": "/Panel/Hud/Next",
        "previousButton": "/Panel/Hud/Prev", "hud": "/Panel/Hud", "StoreCamera": "/Cam", "Items": 3,
        "ModelSpecs": [{"itemPos": [0, 0, 0]}, {"itemPos": [6, 0, 0]}, {"itemPos": [12, 0, 0]}],
        "Play": "/Panel/Hud/Play"}}],
     "children": [
        {"name": "Hud", "children": [
            {"name": "Buy", "active": false}, {"name": "Select", "active": false}, {"name": "Selected", "active": false},
            {"name": "Next", "components": [{"type": "Button"}]}, {"name": "Prev", "components": [{"type": "Button"}]},
            {"name": "Play", "components": [{"type": "Button"}]}]},
        {"name": "NotYet", "active": false},
        {"name": "Confirm", "active": false}]}]})";

class ModelStoreTest : public FrontendTest {
protected:
    // The step comes first so that the menu controller, whose click sound the store plays, has
    // started before the panel is enabled. No step follows, so the tests see what enabling does at
    // once.
    JetSelection& open() {
        loadScene("MainMenu", kModelScene);
        step();
        at("/Panel").setActive(true);
        return component<JetSelection>("/Panel");
    }
    bool interactable(const char* name) { return component<Button>(std::string("/Panel/Hud/") + name).interactable; }
    // Counts the audio actions recorded for the click source, so a test comparing it relies on
    // nothing else using that source.
    int clicks() const { return static_cast<int>(audioActions("/Click").size()); }
};

}  // namespace

TEST_F(ModelStoreTest, EnablingOwnsTheFirstModelAndSetsTheButtons) {
    JetSelection& jets = open();
    EXPECT_EQ(engine.prefs().getInt(keys::buyItemKey(0)), 1);
    EXPECT_FALSE(shown("/Panel/Hud/Buy"));
    EXPECT_TRUE(shown("/Panel/Hud/Select"));
    // Play is active in the scene text, so enabling the panel must have hidden it.
    EXPECT_FALSE(shown("/Panel/Hud/Play"));
    EXPECT_FALSE(interactable("Prev"));
    EXPECT_TRUE(interactable("Next"));
    jets.Next();
    jets.Next();
    // Two presses reach index 2, the last of three models. The third must not move on, yet it
    // still counts as a click below.
    jets.Next();
    EXPECT_EQ(jets.arrayIndex, 2);
    EXPECT_FALSE(interactable("Next"));
    EXPECT_TRUE(shown("/Panel/Hud/Next"));  // never hidden, only made non-interactable
    EXPECT_TRUE(shown("/Panel/Hud/Buy"));
    EXPECT_FALSE(shown("/Panel/Hud/Select"));
    EXPECT_EQ(clicks(), 3);  // every button plays the menu's click
}

TEST_F(ModelStoreTest, BuyingIsRefusedBeforeLevelFiveAndAllowedFrom) {
    JetSelection& jets = open();
    jets.Next();
    // Levels 4 and 5 lie on either side of the limit; 0 and 12 check that the rule holds further
    // out.
    for (auto [level, allowed] : {std::pair{0, false}, {4, false}, {5, true}, {12, true}}) {
        engine.prefs().setInt(keys::kLevelNumber, level);
        jets.Buy();
        EXPECT_EQ(shown("/Panel/Confirm"), allowed) << level;
        EXPECT_EQ(shown("/Panel/NotYet"), !allowed) << level;
        // Hud is hidden while either prompt is up, and both ways out must bring it back.
        EXPECT_FALSE(shown("/Panel/Hud")) << level;
        if (allowed)
            jets.No();
        else
            jets.OKButton();
        EXPECT_TRUE(shown("/Panel/Hud")) << level;
        EXPECT_FALSE(shown("/Panel/Confirm") || shown("/Panel/NotYet")) << level;
    }
    EXPECT_EQ(engine.prefs().getInt(keys::buyItemKey(1)), 0);

    engine.prefs().setInt(keys::kCash, 40);
    // The level number is still 12 from the last pass of the loop, so this press opens the
    // confirmation.
    jets.Buy();
    jets.Yes();
    EXPECT_EQ(engine.prefs().getInt(keys::buyItemKey(1)), 1);
    EXPECT_EQ(engine.prefs().getInt(keys::kCash), 40);  // models cost no cash
    EXPECT_FALSE(shown("/Panel/Hud/Buy"));
    EXPECT_TRUE(shown("/Panel/Hud/Select"));
    EXPECT_TRUE(shown("/Panel/Hud"));
}

TEST_F(ModelStoreTest, SelectingStoresOnlyAnOwnedModel) {
    JetSelection& jets = open();
    jets.Next();
    // Model 1 is not owned, so the call must leave the key unwritten.
    jets.Select();
    EXPECT_FALSE(engine.prefs().hasKey(keys::kEquipedItem));
    jets.Previous();
    jets.Select();
    EXPECT_EQ(engine.prefs().getInt(keys::kEquipedItem), 0);
    EXPECT_FALSE(engine.prefs().hasKey(keys::kEquipeItem));  // the item store's key stays apart

    // Paging onto the selected model only shows the select button; the rest stays as it was.
    engine.prefs().setInt(keys::buyItemKey(1), 1);
    engine.prefs().setInt(keys::kEquipedItem, 1);
    // Buy is switched on by hand so that the last check can tell whether paging touched it. For a
    // model that is owned but not selected, paging would be free to hide it.
    at("/Panel/Hud/Buy").setActive(true);
    jets.Next();
    EXPECT_TRUE(shown("/Panel/Hud/Select"));
    EXPECT_TRUE(shown("/Panel/Hud/Buy"));
}

TEST_F(ModelStoreTest, TheCameraGlidesTowardsTheModelAndArrivesInALongFrame) {
    JetSelection& jets = open();
    Transform& cam = at("/Cam").transform();
    jets.Next();
    Vec3 target;
    ASSERT_TRUE(jets.cameraTarget(target));
    // The resting place lies 15 units behind the model along the camera's own view direction and 1
    // unit higher, here worked out for model 1 at x = 6.
    const Vec3 expected = Vec3(6, 0, 0) - 15.0f * cam.forward() + Vec3(0, 1, 0);
    EXPECT_NEAR(glm::distance(target, expected), 0, 1e-4);
    const float before = glm::distance(cam.position(), target);
    step(0.1);
    EXPECT_NEAR(glm::distance(cam.position(), target), before * 0.5f, 1e-3);  // 1 - 5 x 0.1
    const Quat turn = cam.rotation();
    // The share of the way covered is capped at 1. Uncapped, 5 x 0.25 = 1.25 would carry the
    // camera a quarter of the remaining distance past the target.
    step(0.25);  // 5 x 0.25 > 1: there in one frame
    EXPECT_NEAR(glm::distance(cam.position(), target), 0, 1e-4);
    // The target depends on the camera's forward direction, so a glide that also turned the camera
    // would move its own goal.
    EXPECT_EQ(cam.rotation(), turn);
}
