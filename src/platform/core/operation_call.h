// Calling a registered operation by type and operation name on a scene object: how one module
// reaches a component of a module it must not include (the level controller forwarding a button
// press to a packing stage, for instance).
#pragma once

#include <string_view>

#include "platform/core/type_registry.h"

namespace velmora {

// Calls `typeName`.`op` on the first such component of `target` with `arg` (converted to the
// operation's argument kind). Returns false, with a warning line, when there is no such component
// or operation or the argument does not fit.
bool callOperation(SceneObject& target, std::string_view typeName, std::string_view op, const OpArg& arg = {});

}  // namespace velmora
