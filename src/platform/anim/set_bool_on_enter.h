// A state hook that comes with the module: sets a bool parameter of the animator when its state
// is entered. Controllers use it to reset a parameter that started a one-shot sequence, so that
// game code that only ever sets the parameter can start the sequence again.
#pragma once

#include <string>

#include "platform/anim/state_hook.h"

namespace velmora {

class SetBoolOnEnter : public StateHook {
public:
    static void describe(TypeBuilder<SetBoolOnEnter>& t);

    std::string parameter;
    bool value = false;

    void onStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) override;
};

}  // namespace velmora
