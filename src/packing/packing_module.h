// Registration of the packing gameplay's types.
#pragma once

#include "platform/core/module.h"

namespace velmora {

class TypeRegistry;

void registerPackingTypes(TypeRegistry& registry);

namespace modules {
extern const Module packing;  // this module's line in the module table
}  // namespace modules

}  // namespace velmora
