// The type registry: every component type and plain record declares its fields and operations
// once, in plain C++, in a static `describe` function:
//
//     void Spinner::describe(TypeBuilder<Spinner>& t) {
//         t.field("speed", &Spinner::speed).op("Reverse", &Spinner::Reverse);
//     }
//     registry.addComponent<Spinner>("Spinner");
//
// Scene files, scheduled calls, event bindings, the automation selectors and --describe all
// read it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/value_type.h"

namespace velmora {

// The argument of an operation called by name: none, bool, int, float or string.
using OpArg = std::variant<std::monostate, bool, int, float, std::string>;
enum class ArgKind { None, Bool, Int, Float, String };
const char* argKindName(ArgKind kind);
// Converts between numeric kinds; returns false when the argument cannot serve for `kind`.
bool convertArg(const OpArg& in, ArgKind kind, OpArg& out);
Json argToJson(const OpArg& arg);

struct FieldInfo {
    std::string name;
    const ValueType* type = nullptr;
    std::function<void*(void* self)> address;
};

struct OperationInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(void* self, const OpArg& arg)> call;
};

// An enum's registered names and the values they stand for.
struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, std::int64_t>> values;

    const std::string* nameOf(std::int64_t value) const;
    const std::int64_t* valueOf(std::string_view n) const;
};

struct TypeInfo {
    std::string name;
    std::type_index type = std::type_index(typeid(void));
    bool isComponent = false;
    bool described = false;
    uint32_t hooks = 0;  // HookBit set
    std::function<std::unique_ptr<Component>()> create;
    std::function<bool(const Component*)> isInstance;   // dynamic type test, derived types included
    std::function<void*(Component*)> toSelf;             // Component base -> the type's own pointer
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;

    const FieldInfo* field(std::string_view n) const;
    const OperationInfo* operation(std::string_view n) const;
    void* self(Component* c) const { return toSelf ? toSelf(c) : c; }
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class M, class Owner>
    TypeBuilder& field(std::string name, M Owner::*member) {
        static_assert(std::is_base_of_v<Owner, T>);
        info_.fields.push_back({std::move(name), &valueTypeOf<M>(), [member](void* self) -> void* {
                                    return &(static_cast<Owner*>(static_cast<T*>(self))->*member);
                                }});
        return *this;
    }

    // A class-wide variable, shown (and set by scene files) as a field of every instance.
    template <class M>
    TypeBuilder& classField(std::string name, M* variable) {
        info_.fields.push_back({std::move(name), &valueTypeOf<M>(), [variable](void*) -> void* { return variable; }});
        return *this;
    }

    template <class R, class Owner>
    TypeBuilder& op(std::string name, R (Owner::*fn)()) {
        return add(std::move(name), ArgKind::None, [fn](void* s, const OpArg&) { (cast<Owner>(s)->*fn)(); });
    }
    template <class R, class Owner>
    TypeBuilder& op(std::string name, R (Owner::*fn)(bool)) {
        return add(std::move(name), ArgKind::Bool, [fn](void* s, const OpArg& a) { (cast<Owner>(s)->*fn)(std::get<bool>(a)); });
    }
    template <class R, class Owner>
    TypeBuilder& op(std::string name, R (Owner::*fn)(int)) {
        return add(std::move(name), ArgKind::Int, [fn](void* s, const OpArg& a) { (cast<Owner>(s)->*fn)(std::get<int>(a)); });
    }
    template <class R, class Owner>
    TypeBuilder& op(std::string name, R (Owner::*fn)(float)) {
        return add(std::move(name), ArgKind::Float, [fn](void* s, const OpArg& a) { (cast<Owner>(s)->*fn)(std::get<float>(a)); });
    }
    template <class R, class Owner>
    TypeBuilder& op(std::string name, R (Owner::*fn)(std::string)) {
        return add(std::move(name), ArgKind::String, [fn](void* s, const OpArg& a) { (cast<Owner>(s)->*fn)(std::get<std::string>(a)); });
    }
    template <class R, class Owner>
    TypeBuilder& op(std::string name, R (Owner::*fn)(const std::string&)) {
        return add(std::move(name), ArgKind::String, [fn](void* s, const OpArg& a) { (cast<Owner>(s)->*fn)(std::get<std::string>(a)); });
    }
    // An operation written as a lambda taking the object and the argument.
    TypeBuilder& op(std::string name, ArgKind kind, std::function<void(T&, const OpArg&)> fn) {
        return add(std::move(name), kind, [fn](void* s, const OpArg& a) { fn(*static_cast<T*>(s), a); });
    }

    // Takes over the fields and operations of a registered base type B (which T derives from).
    template <class B>
    TypeBuilder& inherit(const TypeInfo& base) {
        for (const FieldInfo& f : base.fields)
            info_.fields.push_back({f.name, f.type, [addr = f.address](void* self) {
                                        return addr(static_cast<B*>(static_cast<T*>(self)));
                                    }});
        for (const OperationInfo& o : base.operations)
            info_.operations.push_back({o.name, o.arg, [call = o.call](void* self, const OpArg& a) {
                                            call(static_cast<B*>(static_cast<T*>(self)), a);
                                        }});
        return *this;
    }

private:
    template <class Owner>
    static Owner* cast(void* s) {
        return static_cast<Owner*>(static_cast<T*>(s));
    }
    TypeBuilder& add(std::string name, ArgKind kind, std::function<void(void*, const OpArg&)> fn) {
        info_.operations.push_back({std::move(name), kind, std::move(fn)});
        return *this;
    }
    TypeInfo& info_;
};

namespace detail {

// A hook counts as overridden when &T::hook no longer names Component's own member.
template <class T>
constexpr uint32_t hookMaskOf() {
    uint32_t m = 0;
    if (!std::is_same_v<decltype(&T::onPhysicsStep), void (Component::*)()>) m |= kHookPhysicsStep;
    if (!std::is_same_v<decltype(&T::onUpdate), void (Component::*)()>) m |= kHookUpdate;
    if (!std::is_same_v<decltype(&T::onLateUpdate), void (Component::*)()>) m |= kHookLateUpdate;
    if (!std::is_same_v<decltype(&T::onEventPass), void (Component::*)()>) m |= kHookEventPass;
    return m;
}
}  // namespace detail

// Owns the descriptions of the types registered in it: two registries know nothing of each
// other, and a description lives as long as its registry.
class TypeRegistry {
public:
    TypeRegistry();
    TypeRegistry(const TypeRegistry&) = delete;
    TypeRegistry& operator=(const TypeRegistry&) = delete;

    // Registers component type T under `name`; T has `static void describe(TypeBuilder<T>&)`.
    // A type registers once: registering it again returns the first registration.
    template <class T>
    const TypeInfo& addComponent(const std::string& name) {
        static_assert(std::is_base_of_v<Component, T>);
        auto [info, fresh] = slot(types_, std::type_index(typeid(T)));
        if (fresh) {
            describeComponent<T>(*info, name);
            index(*info);
        }
        return *info;
    }

    // Registers plain record type R (an element of arrays inside components).
    template <class R>
    const TypeInfo& addRecord(const std::string& name) {
        auto [info, fresh] = slot(types_, std::type_index(typeid(R)));
        if (fresh) {
            info->described = true;
            info->name = name;
            info->type = std::type_index(typeid(R));
            TypeBuilder<R> b(*info);
            R::describe(b);
            index(*info);
        }
        return *info;
    }

    // For a component type added in code that was never registered: a description of its own
    // (hooks, no fields) that is not registered, so scene files, selectors and --describe do not
    // see it and a later addComponent<T> under its real name still takes effect. `onFirstUse`
    // runs once per type and registry, with the C++ type's name (for one error line).
    template <class T>
    const TypeInfo& unregisteredComponent(const std::function<void(const std::string&)>& onFirstUse) {
        auto [info, fresh] = slot(unregistered_, std::type_index(typeid(T)));
        if (fresh) {
            describeComponent<T>(*info, readableTypeName(std::type_index(typeid(T))));
            info->fields.clear();
            info->operations.clear();
            if (onFirstUse) onFirstUse(info->name);
        }
        return *info;
    }

    // Registers the names of enum E's values; registering E again replaces its names.
    template <class E>
    void addEnum(const std::string& name, const std::vector<std::pair<std::string, E>>& values) {
        static_assert(std::is_enum_v<E>);
        EnumInfo info{name, {}};
        for (auto& [n, v] : values) info.values.emplace_back(n, static_cast<std::int64_t>(v));
        addEnum(std::type_index(typeid(E)), std::move(info));
    }

    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index type) const {
        auto it = byType_.find(type);
        return it == byType_.end() ? nullptr : it->second;
    }
    template <class T>
    const TypeInfo* find() const {
        return find(std::type_index(typeid(T)));
    }
    // The registered description of a record or enum field type, or null when this registry
    // has not registered its C++ type.
    const TypeInfo* record(const ValueType& type) const;
    const EnumInfo* enumeration(const ValueType& type) const;
    const EnumInfo* enumeration(std::type_index type) const;
    // The C++ name of a type, for errors about types that are not registered.
    static std::string readableTypeName(std::type_index type);
    // The name of a field's type as --describe shows it (references, records and enums by their
    // registered name).
    std::string typeName(const ValueType& type) const;
    // Every registered type by name.
    std::vector<const TypeInfo*> all() const;
    // One line for each field of a registered type, list elements included, whose record or
    // enum type this registry has not registered ("Panel.knobs: record type Knob is not
    // registered"): such a field refuses every scene file that sets it.
    std::vector<std::string> unregisteredFieldTypes() const;
    const std::map<std::string, std::vector<std::string>>& enums() const { return enums_; }
    // The pseudo-type of scene objects themselves (operation SetActive).
    const TypeInfo& sceneObjectType() const { return sceneObject_; }

    // Describes one type, or all, for --describe.
    Json describe(const TypeInfo& info) const;

private:
    using Owned = std::map<std::type_index, std::unique_ptr<TypeInfo>>;
    // The description of `type` in `in`, and whether it was just made.
    static std::pair<TypeInfo*, bool> slot(Owned& in, std::type_index type) {
        auto& p = in[type];
        const bool fresh = !p;
        if (fresh) p = std::make_unique<TypeInfo>();
        return {p.get(), fresh};
    }
    template <class T>
    static void describeComponent(TypeInfo& info, const std::string& name) {
        info.described = true;
        info.name = name;
        info.type = std::type_index(typeid(T));
        info.isComponent = true;
        info.hooks = detail::hookMaskOf<T>();
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            info.create = [] { return std::unique_ptr<Component>(new T()); };
        info.isInstance = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
        info.toSelf = [](Component* c) -> void* { return static_cast<T*>(c); };
        TypeBuilder<T> b(info);
        if constexpr (requires { T::describe(b); }) T::describe(b);
    }
    void index(const TypeInfo& info);
    void addEnum(std::type_index type, EnumInfo info);
    Owned types_;
    Owned unregistered_;
    std::map<std::string, const TypeInfo*, std::less<>> byName_;
    std::map<std::type_index, const TypeInfo*> byType_;
    std::map<std::string, std::vector<std::string>> enums_;
    std::map<std::type_index, EnumInfo> enumsByType_;
    TypeInfo sceneObject_;
};

}  // namespace velmora

#include "platform/core/value_type_impl.h"
