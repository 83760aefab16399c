// What the automation selectors need from the UI module (screen points of widgets, whether a
// control takes input), handed to the script runner by the host.
#pragma once

#include "platform/host/selector.h"

namespace velmora {

SelectorEnv platformSelectorEnv();

}  // namespace velmora
