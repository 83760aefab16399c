// Stores "ConsentSet" = 1 on its start without asking the player (overwriting any answer) and
// starts the ad service. Kept out of the game's scenes, which would lose the player's answer.
#pragma once

#include "platform/core/component.h"
#include "platform/core/type_registry.h"

namespace velmora {

class NewBehaviourScript : public Component {
public:
    static void describe(TypeBuilder<NewBehaviourScript>&) {}
    void onStart() override;
};

}  // namespace velmora
