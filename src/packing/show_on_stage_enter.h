// Shows a stage's controls each time the stage's root is shown. The flap stage hides its lid
// button half way and after the box move; this brings the button back when the sequencer
// returns to the flap stage after the first taping and after the gifts.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/type_registry.h"

namespace velmora {

class ShowOnStageEnter : public Component {
public:
    std::vector<Ref<SceneObject>> targets;
    static void describe(TypeBuilder<ShowOnStageEnter>& t) { t.field("targets", &ShowOnStageEnter::targets); }
    void onEnable() override {
        for (auto& t : targets)
            if (t) t->setActive(true);
    }
};

}  // namespace velmora
