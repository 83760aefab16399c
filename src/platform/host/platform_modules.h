// The platform modules this build holds, registered and installed in one place: the host is
// the only part of the engine that knows them all.
#pragma once

#include "platform/host/selector.h"

namespace velmora {

class Engine;
class TypeRegistry;
struct HostOptions;

// Registers the component types of every platform module (camera, UI, ...).
void registerPlatformTypes(TypeRegistry& registry);
// Adds every platform module's system and frame-phase handlers to `engine`; modules that take
// settings from the command line (the ad network's --ads) read them from `options`.
void installPlatformModules(Engine& engine, const HostOptions& options);
// Selector queries answered by the UI module and the ads SDK (empty answers when the build
// has neither).
SelectorEnv platformSelectorEnv(Engine& engine);

}  // namespace velmora
