// An animator-state hook: entering its state sets the animator's bool "StealthAttack" to false,
// so that a sequence started by setting the flag can be started again.
#pragma once

#include "platform/anim/state_hook.h"

namespace velmora {

class Stealth : public StateHook {
public:
    static void describe(TypeBuilder<Stealth>&) {}
    void onStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) override;
};

}  // namespace velmora
