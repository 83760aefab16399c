// The table of the game's modules.
#include "game_types.h"

#include "ads/ads_module.h"
#include "frontend/frontend_module.h"
#include "kit/kit_module.h"
#include "level/level_module.h"
#include "packing/packing_module.h"
#include "sandbox/sandbox_module.h"

namespace velmora {

// Gathers the type registrations of the six game folders into one call for the registry, while
// installing into an engine goes through the sandbox folder alone.
void registerGameTypes(TypeRegistry& registry) {
    registerSandboxTypes(registry);
    registerLevelTypes(registry);
    registerAdsTypes(registry);
    registerPackingTypes(registry);
    registerFrontendTypes(registry);
    registerKitTypes(registry);
}

void installGame(Engine& engine) { installSandbox(engine); }

}  // namespace velmora
