// Event bindings: what a button, toggle, slider or event trigger calls. A binding names a target
// object, a registered operation of one of its components (or of the object itself) and a fixed
// argument, or passes on the event's own value ("dynamic"). Code may add listeners too.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/subscription.h"
#include "platform/core/type_registry.h"

namespace velmora {

struct EventBinding {
    Ref<SceneObject> target;
    const TypeInfo* type = nullptr;  // the component type, or the scene-object pseudo-type
    const OperationInfo* op = nullptr;
    OpArg arg;
    bool dynamic = false;  // pass the event's value instead of `arg`
};

class EventList {
public:
    std::vector<EventBinding> bindings;

    // Calls every binding in order, then every listener. `value` is the event's own value
    // (a toggle's new state, a slider's new value).
    void invoke(const OpArg& value = {}) const;
    // Code listeners run after the bindings, until removed or until their owner is gone.
    Connection addListener(Owner owner, std::function<void(const OpArg&)> fn) {
        return listeners_.connect(std::move(owner), std::move(fn));
    }
    bool removeListener(Connection c) { return listeners_.disconnect(c); }
    void clearListeners() { listeners_.disconnectAll(); }
    // True when a binding calls `typeName`.`op` (with `arg`, when given).
    bool calls(std::string_view typeName, std::string_view op, const OpArg* arg = nullptr) const;

private:
    mutable Signal<const OpArg&> listeners_;
};

}  // namespace velmora
