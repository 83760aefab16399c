// A button that leaves for another scene (the main menu's store button, level selection's back
// button): behind the live main menu's loading screen when there is one, else at once.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/type_registry.h"

namespace velmora {

class SceneLink : public Component {
public:
    std::string SceneName;   // a scene of the build list
    float TimeToLoad = 1.0f;  // scaled seconds behind the loading screen

    static void describe(TypeBuilder<SceneLink>& t);

    // Plays the menu's click and loads SceneName.
    void Open();
};

}  // namespace velmora
