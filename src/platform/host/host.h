// The run loop of the velmora binary for the desktop, offscreen and headless hosts, and the
// automation interface around it (command line, scripts, trace; docs/automation.md). The game
// hands over its module table; everything else happens here.
#pragma once

#include <functional>
#include <memory>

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

// One run of the game with its whole state on the heap, driven a frame at a time: by runHost's
// loop in the native hosts, by the browser's frames in the web host (whose loop cannot block).
class HostRun {
public:
    // Parses the command line and starts the game up to its first scene. A run that ended
    // already (bad arguments, --help, a refused scene) is returned too: step() is then false.
    static std::unique_ptr<HostRun> start(int argc, char** argv, const HostSetup& setup);
    ~HostRun();
    HostRun(const HostRun&) = delete;
    HostRun& operator=(const HostRun&) = delete;

    // Runs one frame; false once the run has ended (quit, script done, --frames reached, an error).
    bool step();
    // Ends the run (the screenshot taken, the trace flushed) and returns the exit status: 0 normal
    // end (also the end of a script), 2 bad arguments, 3 a script error or failed expect, 4 a
    // scene, prefab or asset file refused, 1 anything else. Further calls return the same.
    int finish();
    // Whether the platform's frames drive the run (the browser) instead of a loop of our own.
    bool drivenByPlatformFrames() const;

    struct State;

private:
    explicit HostRun(std::unique_ptr<State> state);
    std::unique_ptr<State> s_;
};

// Runs the game to its end and returns finish()'s exit status; in the browser it hands the run
// to the page's frames and returns at once.
int runHost(int argc, char** argv, const HostSetup& setup);

}  // namespace velmora
