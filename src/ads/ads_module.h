// Registration of the advertising types.
#pragma once

#include "platform/core/module.h"

namespace velmora {

class TypeRegistry;

void registerAdsTypes(TypeRegistry& registry);

namespace modules {
extern const Module ads;  // this module's line in the module table
}  // namespace modules

}  // namespace velmora
