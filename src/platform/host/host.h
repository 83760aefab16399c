// The run loop of the velmora binary for the desktop, offscreen and headless hosts, and the
// automation interface around it (command line, scripts, trace; docs/automation.md). The game
// hands over its module table; everything else happens here.
#pragma once

#include <functional>

#include "platform/core/module.h"

namespace velmora {

class Engine;
class TypeRegistry;

// What the game gives the host, filled with designated initializers.
struct HostSetup {
    // The game's module table: registered and installed after every platform module.
    ModuleTable modules{};
    // Starts the game playing itself for `rounds` rounds (-1: --autoplay without a count);
    // runs once the first scene has loaded. Empty when the game has no autoplay.
    std::function<void(Engine&, int rounds)> autoplay{};
};

// Parses the command line, runs the game and returns the exit status: 0 normal end (also the
// end of a script), 2 bad arguments, 3 a script error or failed expect, 4 a scene, prefab or
// asset file refused, 1 anything else.
int runHost(int argc, char** argv, const HostSetup& setup);

}  // namespace velmora
