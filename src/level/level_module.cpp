// The level flow's type table.
#include "level/level_module.h"

#include "level/game_manager.h"
#include "level/levels_data.h"

namespace velmora {

// Registers the level record and the level controller under their type names, and offers that
// registration as a module entry.
void registerLevelTypes(TypeRegistry& r) {
    r.addRecord<LevelsData>("LevelsData");
    r.addComponent<gameManager>("gameManager");
}

const Module modules::level{
    .name = "level",
    .registerTypes = registerLevelTypes,
};

}  // namespace velmora
