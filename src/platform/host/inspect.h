// JSON views of live objects and of the type registry for the automation interface: the
// fields of the `inspect` trace event, and what --describe prints.
#pragma once

#include <optional>
#include <string>

#include "platform/core/type_registry.h"

namespace velmora {

class SceneObject;

// path, name, tag, layer, active, activeInHierarchy, world and local position / rotation (Euler
// degrees) / scale, the children's names, and every component with its type, enabled flag and
// every registered field.
Json inspectObject(const SceneObject& object);

// Every registered type (fields with their type names, operations with their argument kinds)
// and every enumeration with its value names.
Json describeRegistry(const TypeRegistry& registry);
// One type or enumeration by name; nullopt when there is none.
std::optional<Json> describeRegisteredName(const TypeRegistry& registry, const std::string& name);

}  // namespace velmora
