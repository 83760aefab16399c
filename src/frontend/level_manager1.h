// The level-selection screen: opens the first level, shows the button of each unlocked level
// whose successor is still locked (with the usual progression: only the highest unlocked level),
// shows the continue button once a level has been started and the last one is not yet done, and
// hands the chosen level to the main menu's controller.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/type_registry.h"

namespace velmora {

class Button;

class levelManager1 : public Component {
public:
    std::vector<Ref<Button>> levelButton;  // button i stands for the level with index i
    Ref<SceneObject> Continue;

    static void describe(TypeBuilder<levelManager1>& t);

    void onStart() override;

    // Stores the first level's unlock key and shows or hides every button by the unlock keys.
    void LevelsUnlocking();
    // Stores "Level_Number" = levelNum (1-based) and starts it through the main menu.
    void levelSetting(int levelNum);
    // As levelSetting, after storing "MissionCompleted" = 0.
    void NewGame(int levelNum);

private:
    void play();
};

}  // namespace velmora
