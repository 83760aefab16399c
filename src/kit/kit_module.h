// Registration of the character and enemy kit's types.
#pragma once

namespace velmora {

class TypeRegistry;

void registerKitTypes(TypeRegistry& registry);

}  // namespace velmora
