// Scene links.
#include "frontend/scene_link.h"

#include "frontend/main_menu_controller.h"
#include "platform/core/engine.h"

namespace velmora {

// Lets a button change scenes with or without a menu: a live controller supplies the click and the
// delayed load, and without one the delay is skipped.
void SceneLink::describe(TypeBuilder<SceneLink>& t) {
    t.field("SceneName", &SceneLink::SceneName).field("TimeToLoad", &SceneLink::TimeToLoad).op("Open", &SceneLink::Open);
}

void SceneLink::Open() {
    if (MainMenuController* menu = MainMenuController::instance) {
        menu->buttonClick();
        menu->LoadingScreen(SceneName, TimeToLoad);
    } else {
        engine().scenes().load(SceneName);
    }
}

}  // namespace velmora
