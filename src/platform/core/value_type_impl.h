// Template definitions behind valueTypeOf<T>(); included at the end of type_registry.h.
#pragma once

#include "platform/core/event_list.h"
#include "platform/core/scene_object.h"

namespace velmora {
namespace detail {

// Turns JSON into C++ field values and back, choosing the code for each type at compile time.
// valueTypeOf<T>() selects one descriptor per type, and callers then use its virtual read and
// write with an untyped pointer to the field. Scalars are checked and stored at once, and a failed
// check leaves through ctx.fail, which throws. Component references are only parsed during the
// read: the lookup is handed to the context as a callback that runs once the whole file is built,
// so the field must keep its address until then.
template <class T>
void Scalar<T>::read(void* v, const Json& j, ReadContext& ctx) const {
    T& out = *static_cast<T*>(v);
    if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) ctx.fail("expected true or false");
        out = j.get<bool>();
    } else if constexpr (std::is_same_v<T, int>) {
        if (!j.is_number()) ctx.fail("expected an integer");
        const double d = j.get<double>();
        // The round trip through long long rejects fractions: 2.5 comes back as 2 and differs,
        // while 3.0 passes and is stored as 3. A whole number such as 3000000000 survives the
        // round trip but fails the int range test.
        if (d != static_cast<double>(static_cast<long long>(d)) || d < -2147483648.0 || d > 2147483647.0)
            ctx.fail("expected an integer");
        out = static_cast<int>(d);
    } else if constexpr (std::is_same_v<T, float>) {
        out = readNumber(j, ctx);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) ctx.fail("expected a string");
        out = j.get<std::string>();
    } else if constexpr (std::is_same_v<T, Vec2>) {
        readFloats(&out.x, 2, j, ctx);
    } else if constexpr (std::is_same_v<T, Vec3>) {
        readFloats(&out.x, 3, j, ctx);
    } else if constexpr (std::is_same_v<T, Vec4>) {
        readFloats(&out.x, 4, j, ctx);
    } else if constexpr (std::is_same_v<T, Quat>) {
        Vec3 e;
        // A rotation is three Euler angles in degrees in the file, not four quaternion components.
        readFloats(&e.x, 3, j, ctx);
        out = quatFromEulerDegrees(e);
    } else if constexpr (std::is_same_v<T, Color>) {
        // Alpha starts at 1, so a three-element array gives an opaque colour: [1, 0, 0] becomes
        // {1, 0, 0, 1}. Any other shape is read as four numbers.
        float c[4] = {1, 1, 1, 1};
        if (j.is_array() && j.size() == 3) readFloats(c, 3, j, ctx);
        else readFloats(c, 4, j, ctx);
        out = {c[0], c[1], c[2], c[3]};
    }
}

template <class T>
Json Scalar<T>::write(const void* v, const TypeRegistry&) const {
    const T& x = *static_cast<const T*>(v);
    if constexpr (std::is_same_v<T, Vec2>) return Json::array({x.x, x.y});
    else if constexpr (std::is_same_v<T, Vec3>) return Json::array({x.x, x.y, x.z});
    else if constexpr (std::is_same_v<T, Vec4>) return Json::array({x.x, x.y, x.z, x.w});
    else if constexpr (std::is_same_v<T, Quat>) {
        // Different angle triples can describe the same rotation, so the angles written need not
        // equal the ones that were read.
        Vec3 e = eulerDegreesFromQuat(x);
        return Json::array({e.x, e.y, e.z});
    } else if constexpr (std::is_same_v<T, Color>) return Json::array({x.r, x.g, x.b, x.a});
    else return Json(x);
}

// The registered name is the registry's to give (TypeRegistry::typeName).
template <class C>
std::string ComponentRefType<C>::name() const {
    return "Component";
}

// Splits "path:Type" into its parts (the type part is optional).
std::pair<std::string, std::string> splitComponentPath(const std::string& s);
// The caller below takes a null result to mean that the object has no such component.
Component* componentByTypeName(SceneObject* o, const TypeRegistry& registry, const std::string& typeName);

template <class C>
void ComponentRefType<C>::read(void* v, const Json& j, ReadContext& ctx) const {
    auto* ref = static_cast<Ref<C>*>(v);
    if (j.is_null()) {
        // Null takes effect immediately; nothing is deferred.
        ref->reset();
        return;
    }
    if (!j.is_string()) ctx.fail("expected a reference (an object path) or null");
    // Plain variables, not a structured binding: clang before 16 cannot capture bindings in a lambda.
    std::pair<std::string, std::string> parts = splitComponentPath(j.get<std::string>());
    const std::string& path = parts.first;
    std::string typeName = parts.second;
    // The callback outlives this call, so it captures the registry's address and its own copy of
    // the type name. The registry must live until references are resolved.
    const TypeRegistry* registry = &ctx.registry();
    ctx.deferReference(path, [ref, typeName, registry](SceneObject* o) -> std::string {
        Component* c = nullptr;
        if (!typeName.empty()) {
            c = componentByTypeName(o, *registry, typeName);
            // A component of the named type that is not a C counts as missing. This check also
            // makes the static_cast further down valid.
            if (c && !dynamic_cast<C*>(c)) c = nullptr;
        } else {
            c = o->getComponent<C>();
        }
        if (!c) {
            // The message names the type given in the file, else the registered name of C, else
            // just "such".
            const TypeInfo* wanted = registry->find<C>();
            return o->path() + " has no " + (!typeName.empty() ? typeName : wanted ? wanted->name : std::string("such")) + " component";
        }
        *ref = Ref<C>(static_cast<C*>(c));
        // An empty string tells the context that the assignment succeeded.
        return {};
    });
}

template <class C>
Json ComponentRefType<C>::write(const void* v, const TypeRegistry&) const {
    // Only the object's path is written, without a ":Type" part, so the output does not show which
    // of the object's components was meant.
    C* c = static_cast<const Ref<C>*>(v)->get();
    return c ? writeObjectPath(&static_cast<Component*>(c)->object()) : Json(nullptr);
}

template <class C>
SceneObject* ComponentRefType<C>::object(const void* v) const {
    C* c = static_cast<const Ref<C>*>(v)->get();
    return c ? &static_cast<Component*>(c)->object() : nullptr;
}

}  // namespace detail

// Each T has one function-local static descriptor, created on first use, so its address is stable
// and can be kept. Branch order matters, and a type that matches no branch becomes a record:
// double compiles here as RecordType<double> and is refused only when read without a registration.
template <class T>
const ValueType& valueTypeOf() {
    using namespace detail;
    if constexpr (std::is_same_v<T, bool>) {
        static Scalar<bool> t(ValueKind::Bool, "bool");
        return t;
    } else if constexpr (std::is_same_v<T, int>) {
        static Scalar<int> t(ValueKind::Int, "int");
        return t;
    } else if constexpr (std::is_same_v<T, float>) {
        static Scalar<float> t(ValueKind::Float, "float");
        return t;
    } else if constexpr (std::is_same_v<T, std::string>) {
        static Scalar<std::string> t(ValueKind::String, "string");
        return t;
    } else if constexpr (std::is_same_v<T, Vec2>) {
        static Scalar<Vec2> t(ValueKind::Vector2, "vec2");
        return t;
    } else if constexpr (std::is_same_v<T, Vec3>) {
        static Scalar<Vec3> t(ValueKind::Vector3, "vec3");
        return t;
    } else if constexpr (std::is_same_v<T, Vec4>) {
        static Scalar<Vec4> t(ValueKind::Vector4, "vec4");
        return t;
    } else if constexpr (std::is_same_v<T, Quat>) {
        static Scalar<Quat> t(ValueKind::Rotation, "rotation");
        return t;
    } else if constexpr (std::is_same_v<T, Color>) {
        static Scalar<Color> t(ValueKind::Color, "color");
        return t;
    } else if constexpr (std::is_enum_v<T>) {
        static EnumType<T> t;
        return t;
    } else if constexpr (std::is_same_v<T, Ref<SceneObject>>) {
        // Must come before the general Ref test, which would also match and treat SceneObject as a
        // component type.
        static ObjectRefType t;
        return t;
    } else if constexpr (IsRef<T>::value) {
        static ComponentRefType<typename IsRef<T>::Target> t;
        return t;
    } else if constexpr (IsAssetRef<T>::value) {
        static AssetType<typename IsAssetRef<T>::Target> t;
        return t;
    } else if constexpr (IsVector<T>::value) {
        // Elements go through valueTypeOf again, so lists nest: a vector of vectors of float is
        // named "list of list of float".
        static ListType<typename IsVector<T>::Elem> t;
        return t;
    } else if constexpr (std::is_same_v<T, EventList>) {
        static EventsType t;
        return t;
    } else {
        static RecordType<T> t;
        return t;
    }
}

}  // namespace velmora
