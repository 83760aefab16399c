// The UI module's answers to selector queries.
#include "platform/host/selector_env.h"

#include "platform/ui/ui_queries.h"

namespace velmora {

SelectorEnv platformSelectorEnv() {
    SelectorEnv env;
    env.uiScreenPoint = [](const SceneObject& o) { return uiScreenPoint(o); };
    env.isInteractableControl = [](const Component& c) { return isInteractableControl(c); };
    return env;
}

}  // namespace velmora
