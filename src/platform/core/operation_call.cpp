// Operations by name.
#include "platform/core/operation_call.h"

#include "platform/core/engine.h"

namespace velmora {

bool callOperation(SceneObject& target, std::string_view typeName, std::string_view op, const OpArg& arg) {
    Engine& engine = target.engine();
    const TypeInfo* type = engine.registry().find(typeName);
    const OperationInfo* info = type ? type->operation(op) : nullptr;
    // A registered type that is not a component leaves c null and so ends in the warning below.
    Component* c = type && type->isComponent ? target.getComponent(*type) : nullptr;
    OpArg converted;
    // The order matters: info is read for its argument kind only once it is known to be non-null.
    // Passing this test also proves type non-null for the call.
    if (!c || !info || !convertArg(arg, info->arg, converted)) {
        engine.log().warning(target.path() + ": cannot call " + std::string(typeName) + "." + std::string(op));
        return false;
    }
    info->call(type->self(c), converted);
    return true;
}

}  // namespace velmora
