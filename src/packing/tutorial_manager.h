// The tutorial scene's stand-in for the level controller: receives the box-lid and tape
// buttons, holds the stage hints, and ends with a success or failure panel.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/type_registry.h"
#include "platform/ui/text.h"

namespace velmora {

class TutorialManager : public Component {
public:
    static TutorialManager* instance;

    std::vector<Ref<SceneObject>> TutorialElement;  // hints: 0 flaps, 1 gifts, 2 taping, 3 box turn
    Ref<SceneObject> Box;
    Ref<SceneObject> Tape;
    Ref<SceneObject> TutorialCompleted;
    Ref<SceneObject> TutorialFail;
    Ref<Text> FailAdviceTxt;  // the failure panel's advice, written to fit the run (optional)
    bool IsBoxRotating = false;

    static void describe(TypeBuilder<TutorialManager>& t);
    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

    void OnBoxLid();
    void OnTap(bool isTap);
    void OnTutorialCompleted();
    void OnTutorialFail();
    // A failed tape: the advice says to hold longer (too short) or to let go sooner (too long).
    void OnTutorialFail(bool tooLong);
    void Proceed();
    void Restart();
};

}  // namespace velmora
