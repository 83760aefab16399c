// A module of the engine or of the game as the host, the test fixtures and the benchmarks see it:
// a name, its type registration and its installation into an engine. Each layer lists its
// modules once, in install order, in a module table (src/platform/CMakeLists.txt,
// src/CMakeLists.txt); that order is also the order of their handlers within a frame phase.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/adsdk/ad_network_settings.h"

namespace velmora {

class AudioOutput;
class Engine;
class TypeRegistry;

// What the host hands every module's install, from its command line.
struct ModuleSettings {
    // The sound device of a host that plays sound (the desktop window); null: nothing is heard.
    std::unique_ptr<AudioOutput> (*audioDevice)() = nullptr;
    AdNetworkSettings adsNetwork;  // --ads, parsed, for the simulated ad network
    bool offline = false;          // --offline
    bool debugDraw = false;        // --debug-draw in a host that draws
};

struct Module {
    const char* name;
    void (*registerTypes)(TypeRegistry&) = nullptr;                   // none: no types
    void (*install)(Engine&, const ModuleSettings&) = nullptr;        // none: no system
};

// A layer's modules in install order.
using ModuleTable = std::span<const Module* const>;
// Names of some of a table's modules (empty: all of them).
using ModuleNames = std::vector<std::string_view>;

// Registers the types of the modules of `table` named in `names` (every module when empty), in
// the table's order whatever the order of `names`. An unknown name throws std::invalid_argument
// (a fixture asking for a module the build does not have).
void registerModules(TypeRegistry& registry, ModuleTable table, const ModuleNames& names = {});
// Installs them the same way, in the table's order.
void installModules(Engine& engine, ModuleTable table, const ModuleSettings& settings = {},
                    const ModuleNames& names = {});

namespace modules {
// The core's own entry: the camera type.
extern const Module core;
}  // namespace modules

}  // namespace velmora
