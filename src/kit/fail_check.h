// On the walking character: every trigger contact that begins with a collider tagged "Fail"
// reports a failure to the level controller.
#pragma once

#include "platform/core/component.h"
#include "platform/core/type_registry.h"

namespace velmora {

class FailCheck : public Component {
public:
    static void describe(TypeBuilder<FailCheck>&) {}
    void onTriggerEnter(Collider& other) override;
};

}  // namespace velmora
