// The game module table: the game's folders of this build, in install order (after every
// platform module). The binary installs them all; fixtures and benchmarks name the ones they use.
#pragma once

#include "platform/core/module.h"

namespace velmora {

ModuleTable gameModules();

}  // namespace velmora
