// State hooks: behaviour attached to a state of an animator controller, called when the state is
// entered, every frame while it plays, and when it is left. Hook types are registered by name
// (registerStateHook) and their fields are set from the controller file through the type
// registry, like a record's.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "platform/core/type_registry.h"

namespace velmora {

class Animator;
struct AnimatorState;

// What a hook is told about the state it belongs to.
struct AnimatorStateInfo {
    const AnimatorState* state = nullptr;
    std::string_view name;
    float normalizedTime = 0;  // clip passes played: 0 at entry, 1 at the end of the first pass
    float length = 0;          // seconds of the clip
    float speed = 1;           // the clip's own speed factor
    bool loop = false;

    bool isName(std::string_view n) const { return name == n; }
};

// Base of every hook type. One instance per hook entry of a controller, shared by all the
// animators that use the controller: keep per-animator state in components, not here.
// A hook type T needs `static void describe(TypeBuilder<T>&)` (it may declare no fields).
class StateHook {
public:
    virtual ~StateHook() = default;
    // The state has been entered on `layer` (the default state too, when the animator starts).
    virtual void onStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) {}
    // Once a frame while the state plays, after its clip time has advanced.
    virtual void onStateUpdate(Animator& animator, const AnimatorStateInfo& state, int layer) {}
    // The state is being left for another one on `layer`.
    virtual void onStateExit(Animator& animator, const AnimatorStateInfo& state, int layer) {}
};

namespace detail {
// Makes a hook of a registered type; `self` receives the type's own pointer for its fields.
using StateHookFactory = std::function<std::shared_ptr<StateHook>(void*& self)>;
void addStateHookFactory(std::type_index type, StateHookFactory factory);
// Null when `type` is not a registered hook type.
const StateHookFactory* stateHookFactory(std::type_index type);
}  // namespace detail

// Registers hook type T under `name`: its fields become settable from controller files.
template <class T>
void registerStateHook(TypeRegistry& registry, const std::string& name) {
    static_assert(std::is_base_of_v<StateHook, T>, "a state hook type derives from StateHook");
    registry.addRecord<T>(name);
    detail::addStateHookFactory(std::type_index(typeid(T)), [](void*& self) -> std::shared_ptr<StateHook> {
        auto hook = std::make_shared<T>();
        self = hook.get();
        return hook;
    });
}

}  // namespace velmora
