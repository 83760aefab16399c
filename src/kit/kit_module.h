// Registration of the character and enemy kit's types.
#pragma once

#include "platform/core/module.h"

namespace velmora {

class TypeRegistry;

void registerKitTypes(TypeRegistry& registry);

namespace modules {
extern const Module kit;  // this module's line in the module table
}  // namespace modules

}  // namespace velmora
