// Registration of the packing gameplay's types.
#pragma once

namespace velmora {

class TypeRegistry;

void registerPackingTypes(TypeRegistry& registry);

}  // namespace velmora
