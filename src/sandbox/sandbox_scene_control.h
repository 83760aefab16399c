// Buttons' targets for scene-wide actions: reloading the scene by its build index and setting
// the global time scale.
#pragma once

#include "platform/core/type_registry.h"

namespace velmora {

class SandboxSceneControl : public Component {
public:
    static void describe(TypeBuilder<SandboxSceneControl>& t);

    // Loads the active scene again (at the end of this frame).
    void reload();
    void setTimeScale(float scale);
};

}  // namespace velmora
