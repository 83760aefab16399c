// The ad-personalisation question, asked once: the answer goes under "ConsentSet" (1 accepted,
// 0 declined), which every ad request reads, and either answer starts the ad service. Also
// opens and closes the privacy panel.
#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/type_registry.h"

namespace velmora {

class ConcentAndPolicy : public Component {
public:
    Ref<SceneObject> consentPanel;
    Ref<SceneObject> privacyPanel;

    static void describe(TypeBuilder<ConcentAndPolicy>& t);

    void onStart() override;
    void Accept();
    void Decline();
    void ShowPrivacy();
    void PrivacyOkay();

private:
    void answer(int value);
};

}  // namespace velmora
