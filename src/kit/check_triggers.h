// The goal zone: the first collider tagged "Player" to enter it shows the win effect and
// completes the level through the level controller; later entries do nothing.
#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/type_registry.h"

namespace velmora {

class CheckTriggers : public Component {
public:
    Ref<SceneObject> WinFx;
    bool IsOnce = false;  // the zone has fired

    static void describe(TypeBuilder<CheckTriggers>& t);
    void onTriggerEnter(Collider& other) override;

private:
    Routine settle();
};

}  // namespace velmora
