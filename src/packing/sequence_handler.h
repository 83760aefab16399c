// The switch between the stages of a packing level: shows the root of the current stage (flaps,
// first or second taping, gifts), hides the others, and in the tutorial shows the stage's hint.
#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/type_registry.h"

namespace velmora {

class SequenceHandler : public Component {
public:
    static SequenceHandler* instance;

    Ref<SceneObject> Flapping;
    Ref<SceneObject> Taping;
    Ref<SceneObject> Taping2nd;
    Ref<SceneObject> GiftPlacing;
    Ref<SceneObject> FailPopup;
    int TapingCount = 0;  // taping passes passed: 0, then 1

    static void describe(TypeBuilder<SequenceHandler>& t);
    void onStart() override;
    void onDestroy() override;

    void OnFlapping();
    void OnTaping();
    void OnGiftPlacing();
    // Reloads the active scene at once, by its build index.
    void Restart();

private:
    void showHint(int index);
};

}  // namespace velmora
