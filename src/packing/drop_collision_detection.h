// On each gift: when the gift touches the spot that accepts it now (tagged "Drop"), it is
// placed: it hops into the spot, shrinks and stays, and the stage moves on to the next gift.
#pragma once

#include "platform/core/component.h"
#include "platform/core/type_registry.h"

namespace velmora {

class DropCollisionDetection : public Component {
public:
    bool IsOnce = false;  // one contact places once

    static void describe(TypeBuilder<DropCollisionDetection>& t);
    void onTriggerEnter(Collider& other) override;
    void GettingFalse();
};

}  // namespace velmora
