// SetBoolOnEnter: its fields and its one hook.
#include "platform/anim/set_bool_on_enter.h"

#include "platform/anim/animator.h"

namespace velmora {

void SetBoolOnEnter::describe(TypeBuilder<SetBoolOnEnter>& t) {
    t.field("parameter", &SetBoolOnEnter::parameter).field("value", &SetBoolOnEnter::value);
}

void SetBoolOnEnter::onStateEnter(Animator& animator, const AnimatorStateInfo&, int) { animator.setBool(parameter, value); }

}  // namespace velmora
