// The game's part of the binary: every game type for the registry, and what the game installs
// into an engine (after the platform modules).
#pragma once

namespace velmora {

class TypeRegistry;
class Engine;

void registerGameTypes(TypeRegistry& registry);
void installGame(Engine& engine);

}  // namespace velmora
