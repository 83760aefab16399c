// Sets the engine's global time scale to TimeScale when it starts (0 freezes every scaled delay
// in the scene, its own family's included).
#pragma once

#include "platform/core/component.h"
#include "platform/core/type_registry.h"

namespace velmora {

class AutoTimeScale : public Component {
public:
    float TimeScale = 0;

    static void describe(TypeBuilder<AutoTimeScale>& t) { t.field("TimeScale", &AutoTimeScale::TimeScale); }
    void onStart() override;
};

}  // namespace velmora
