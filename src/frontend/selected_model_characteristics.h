// One model of the model-selection panel: where it stands in the world. The panel's camera
// places itself 15 units behind this point along its own view direction.
#pragma once

#include "platform/core/math.h"
#include "platform/core/type_registry.h"

namespace velmora {

struct SelectedModelCharacteristics {
    Vec3 itemPos{0, 0, 0};  // world position, world units

    static void describe(TypeBuilder<SelectedModelCharacteristics>& t) {
        t.field("itemPos", &SelectedModelCharacteristics::itemPos);
    }
};

}  // namespace velmora
