// Registration of the level flow's types.
#pragma once

#include "platform/core/module.h"

namespace velmora {

class TypeRegistry;

void registerLevelTypes(TypeRegistry& registry);

namespace modules {
extern const Module level;  // this module's line in the module table
}  // namespace modules

}  // namespace velmora
