// The platform module table: every engine module of this build, in install order. The host
// installs them all; test fixtures and benchmarks install the ones they name, in this order.
#pragma once

#include "platform/core/module.h"

namespace velmora {

ModuleTable platformModules();

}  // namespace velmora
