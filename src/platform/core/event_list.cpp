// Invoking event bindings.
#include "platform/core/event_list.h"

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"

namespace velmora {

void EventList::invoke(const OpArg& value) const {
    // Copies: a handler may rebind or destroy what is being invoked.
    const std::vector<EventBinding> list = bindings;
    for (const EventBinding& b : list) {
        // Resolved anew for each binding, since an earlier one may have destroyed this target;
        // such a binding is skipped silently.
        SceneObject* target = b.target.get();
        if (!target || !b.op || !b.type) continue;
        OpArg arg = b.arg;
        if (b.dynamic && !convertArg(value, b.op->arg, arg)) {
            target->engine().log().warning("event binding " + b.type->name + "." + b.op->name + ": the event's value does not fit");
            continue;
        }
        // The scene-object type is recognised by address, and its operations take the object
        // itself rather than a component.
        if (b.type == &target->engine().registry().sceneObjectType()) {
            b.op->call(target, arg);
            continue;
        }
        Component* c = target->getComponent(*b.type);
        if (!c) {
            target->engine().log().warning("event binding: " + target->path() + " has no " + b.type->name);
            continue;
        }
        // self() turns the Component pointer into the one the operation is called with.
        b.op->call(b.type->self(c), arg);
    }
    listeners_.emit(value);
}

bool EventList::calls(std::string_view typeName, std::string_view op, const OpArg* arg) const {
    for (const EventBinding& b : bindings) {
        if (!b.type || !b.op || b.type->name != typeName || b.op->name != op) continue;
        if (!arg) return true;
        OpArg want;
        // A dynamic binding has no fixed argument to compare, so it matches only when arg is null.
        if (b.dynamic) continue;
        // Compared after conversion to the operation's argument type, as b.arg may differ in form
        // from the caller's value.
        if (convertArg(*arg, b.op->arg, want) && want == b.arg) return true;
    }
    return false;
}

}  // namespace velmora
