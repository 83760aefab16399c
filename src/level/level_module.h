// Registration of the level flow's types.
#pragma once

namespace velmora {

class TypeRegistry;

void registerLevelTypes(TypeRegistry& registry);

}  // namespace velmora
