// The UI module's and the ads SDK's answers to selector queries.
#include "platform/host/selector_env.h"

#include "platform/adsdk/ads_sdk.h"
#include "platform/ui/ui_queries.h"

namespace velmora {

SelectorEnv platformSelectorEnv(Engine& engine) {
    SelectorEnv env;
    env.adClosePoint = [&engine](std::string& why) -> std::optional<Vec2> {
        if (AdsSdk* sdk = adsSdk(engine)) return sdk->closeControlPoint(why);
        why = "ad:close: this build has no ads SDK";
        return std::nullopt;
    };
    env.uiScreenPoint = [](const SceneObject& o) { return uiScreenPoint(o); };
    env.isInteractableControl = [](const Component& c) { return isInteractableControl(c); };
    return env;
}

}  // namespace velmora
