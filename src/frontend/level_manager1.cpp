// Level selection.
#include "frontend/level_manager1.h"

#include "frontend/main_menu_controller.h"
#include "level/save_keys.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"

namespace velmora {

// Turns the stored progress into the visible state of the level buttons and the continue button at
// start, and a level choice into a stored number plus a call to the live menu controller. The
// number travels only through the preferences, so levelSetting and NewGame write it before play().
void levelManager1::describe(TypeBuilder<levelManager1>& t) {
    t.field("levelButton", &levelManager1::levelButton)
        .field("Continue", &levelManager1::Continue)
        .op("LevelsUnlocking", &levelManager1::LevelsUnlocking)
        .op("levelSetting", &levelManager1::levelSetting)
        .op("NewGame", &levelManager1::NewGame);
}

void levelManager1::onStart() {
    PreferencesStore& prefs = engine().prefs();
    LevelsUnlocking();
    if (Continue) {
        Continue->setActive(prefs.getInt(keys::kLevelFor1stTime) != 0);
        // Overrides the line above: a stored 1 hides the button even after a level was started.
        // NewGame writes 0 here.
        if (prefs.getInt(keys::kMissionCompleted) == 1) Continue->setActive(false);
    }
}

void levelManager1::LevelsUnlocking() {
    PreferencesStore& prefs = engine().prefs();
    prefs.setInt(keys::unlockKey(prefs, 0), 1);
    auto setShown = [&](size_t i, bool shown) {
        if (Button* b = levelButton[i].get()) b->object().setActive(shown);
    };
    // The upward order matters, since each unlocked level hides the button shown one step earlier.
    // With levels 0 to 2 of 5 unlocked, 0 and 1 are shown and hidden again, 2 stays, and 3 and 4
    // are hidden.
    for (size_t i = 0; i < levelButton.size(); ++i) {
        const std::string key = keys::unlockKey(prefs, static_cast<int>(i));
        if (prefs.getInt(key) == 1) {
            engine().log().info("levels_____" + key);
            setShown(i, true);
            if (i > 0) setShown(i - 1, false);
        } else {
            setShown(i, false);
        }
    }
}

void levelManager1::play() {
    if (MainMenuController* menu = MainMenuController::instance)
        menu->levelsToGamePlay();
    else
        engine().log().warning("levelManager1 on " + object().path() + ": no main menu controller to start the level");
}

void levelManager1::levelSetting(int levelNum) {
    engine().prefs().setInt(keys::kLevelNumber, levelNum);
    play();
}

void levelManager1::NewGame(int levelNum) {
    engine().prefs().setInt(keys::kMissionCompleted, 0);
    engine().prefs().setInt(keys::kLevelNumber, levelNum);
    play();
}

}  // namespace velmora
