// The binary's type registry, both module tables registered: every record and enum that a
// field names is registered too, so no scene file setting that field is refused for want of it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_modules.h"
#include "platform/core/type_registry.h"
#include "platform/platform_modules.h"

using namespace velmora;

TEST(RegisteredTypes, EveryFieldOfTheBinarysTypesNamesARegisteredRecordOrEnum) {
    TypeRegistry registry;
    registerModules(registry, platformModules());
    registerModules(registry, gameModules());
    EXPECT_EQ(registry.unregisteredFieldTypes(), std::vector<std::string>{});
}
