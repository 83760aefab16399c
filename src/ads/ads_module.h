// Registration of the advertising types.
#pragma once

namespace velmora {

class TypeRegistry;

void registerAdsTypes(TypeRegistry& registry);

}  // namespace velmora
