// One level's record in the gameplay scene's level table: whether it runs against a countdown,
// how long, and its root object (filled on start from the level parent's children).
#pragma once

#include "platform/core/handle.h"
#include "platform/core/type_registry.h"

namespace velmora {

struct LevelsData {
    bool IfLevelConsistTime = false;
    float LevelsTime = 0.0f;  // seconds
    Ref<SceneObject> Levels;

    static void describe(TypeBuilder<LevelsData>& t) {
        t.field("IfLevelConsistTime", &LevelsData::IfLevelConsistTime)
            .field("LevelsTime", &LevelsData::LevelsTime)
            .field("Levels", &LevelsData::Levels);
    }
};

}  // namespace velmora
