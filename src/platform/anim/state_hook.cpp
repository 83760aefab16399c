// The table of state hook types: C++ type to constructor. Names live in the type registry;
// this table only knows how to make an instance of a registered type.
#include "platform/anim/state_hook.h"

#include <map>

namespace velmora::detail {

static std::map<std::type_index, StateHookFactory>& factories() {
    static std::map<std::type_index, StateHookFactory> table;
    return table;
}

void addStateHookFactory(std::type_index type, StateHookFactory factory) { factories()[type] = std::move(factory); }

const StateHookFactory* stateHookFactory(std::type_index type) {
    auto it = factories().find(type);
    return it == factories().end() ? nullptr : &it->second;
}

}  // namespace velmora::detail
