// The "StealthAttack" reset.
#include "kit/stealth.h"

#include "platform/anim/animator.h"

namespace velmora {

void Stealth::onStateEnter(Animator& animator, const AnimatorStateInfo&, int) { animator.setBool("StealthAttack", false); }

}  // namespace velmora
