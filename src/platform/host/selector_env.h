// What the automation selectors need from the modules (screen points of widgets, whether a
// control takes input, the close control of the ad on screen), handed to the script runner by
// the host.
#pragma once

#include "platform/host/selector.h"

namespace velmora {

class Engine;

SelectorEnv platformSelectorEnv(Engine& engine);

}  // namespace velmora
