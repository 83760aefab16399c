// How one C++ field type reads from a scene file, writes for inspection and is followed by
// selectors. valueTypeOf<T>() gives the descriptor for any supported field type: bool, int,
// float, string, vectors, colours, rotations, enums, references, assets, lists, records and
// event lists. Descriptors hold no registration: a record's fields and an enum's names belong
// to the TypeRegistry that registered them, which reading and writing are given.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/core/asset.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace velmora {

using Json = nlohmann::json;

class SceneObject;
class Component;
class EventList;
struct TypeInfo;
class TypeRegistry;

enum class ValueKind { Bool, Int, Float, String, Vector2, Vector3, Vector4, Color, Rotation, Enum, ObjectRef, ComponentRef, Asset, List, Record, Events };

const char* valueKindName(ValueKind kind);

// A scene file was refused: where (file, JSON pointer) and why.
// `scene` is the scene file whose load reached the fault when `file` is a template inside it.
struct SceneError : std::runtime_error {
    SceneError(std::string inFile, std::string at, std::string why, std::string inScene = {})
        : std::runtime_error((inScene.empty() ? inFile : inScene + " (template " + inFile + ")") + ": " +
                             (at.empty() ? "/" : at) + ": " + why),
          file(std::move(inFile)), pointer(std::move(at)), reason(std::move(why)), scene(std::move(inScene)) {}
    // The same fault as seen from loading `sceneFile`.
    SceneError within(const std::string& sceneFile) const {
        if (file == sceneFile || !scene.empty()) return *this;
        return SceneError(file, pointer, reason, sceneFile);
    }
    std::string file, pointer, reason, scene;
};

// What a field needs while it is read from a scene file. The scene loader implements it.
class ReadContext {
public:
    virtual ~ReadContext() = default;
    // Throws a SceneError at the current JSON position.
    [[noreturn]] virtual void fail(const std::string& reason) = 0;
    // References are resolved after the whole file is built. `assign` returns an error text, or
    // an empty string when the object fits the field.
    virtual void deferReference(const std::string& path, std::function<std::string(SceneObject*)> assign) = 0;
    virtual std::shared_ptr<Asset> loadAsset(std::type_index type, const std::string& path) = 0;
    // Enters a JSON member or array element for error positions.
    virtual void push(const std::string& token) = 0;
    virtual void pop() = 0;
    virtual const TypeRegistry& registry() const = 0;
};

class ValueType {
public:
    virtual ~ValueType() = default;
    virtual ValueKind kind() const = 0;
    // The type's own name; records and enums are named by their registration
    // (TypeRegistry::typeName), here only "record" and "enum".
    virtual std::string name() const = 0;
    virtual void read(void* value, const Json& j, ReadContext& ctx) const = 0;
    virtual Json write(const void* value, const TypeRegistry& registry) const = 0;

    // Lists.
    virtual size_t size(const void*) const { return 0; }
    virtual void* at(void*, size_t) const { return nullptr; }
    virtual const ValueType* element() const { return nullptr; }
    // References.
    virtual SceneObject* object(const void*) const { return nullptr; }
    virtual Component* component(const void*) const { return nullptr; }
    // Event lists.
    virtual const EventList* events(const void*) const { return nullptr; }
    // Records, enums and component references: the C++ type whose registration describes the
    // value (TypeRegistry::record, TypeRegistry::enumeration, TypeRegistry::find).
    virtual std::type_index registeredType() const { return std::type_index(typeid(void)); }
};

template <class T>
const ValueType& valueTypeOf();

// ---- implementation details of the descriptors -------------------------------------------

namespace detail {

Json writeObjectPath(const SceneObject* o);
std::string componentTypeName(const Component* c);
float readNumber(const Json& j, ReadContext& ctx);
// Reads and writes a record's registered fields (shared by records and components).
void readFields(const TypeInfo& info, void* self, const Json& j, ReadContext& ctx);
Json writeFields(const TypeInfo& info, const void* self, const TypeRegistry& registry);
// A record of C++ type `type` as `ctx.registry()` / `registry` describes it.
void readRecord(std::type_index type, void* self, const Json& j, ReadContext& ctx);
Json writeRecord(const TypeRegistry& registry, std::type_index type, const void* self);
// The name `registry` gives `value` of enum `type`, or null when it gives none.
const std::string* enumNameOf(const TypeRegistry& registry, std::type_index type, std::int64_t value);
// Reads an enum value by name or number; fails the read when `type` is not registered.
std::int64_t readEnum(std::type_index type, const Json& j, ReadContext& ctx);
void readFloats(float* out, int n, const Json& j, ReadContext& ctx);

template <class T>
struct Scalar final : ValueType {
    ValueKind k;
    const char* n;
    Scalar(ValueKind kindOf, const char* nameOf) : k(kindOf), n(nameOf) {}
    ValueKind kind() const override { return k; }
    std::string name() const override { return n; }
    void read(void* v, const Json& j, ReadContext& ctx) const override;
    Json write(const void* v, const TypeRegistry&) const override;
};

// Enumerations, named by TypeRegistry::addEnum; a value with no registered name is written
// as its number.
template <class E>
struct EnumType final : ValueType {
    ValueKind kind() const override { return ValueKind::Enum; }
    std::string name() const override { return "enum"; }
    void read(void* v, const Json& j, ReadContext& ctx) const override {
        *static_cast<E*>(v) = static_cast<E>(readEnum(registeredType(), j, ctx));
    }
    Json write(const void* v, const TypeRegistry& registry) const override {
        const auto value = static_cast<std::int64_t>(*static_cast<const E*>(v));
        if (const std::string* n = enumNameOf(registry, registeredType(), value)) return *n;
        return value;
    }
    std::type_index registeredType() const override { return std::type_index(typeid(E)); }
};

struct ObjectRefType final : ValueType {
    ValueKind kind() const override { return ValueKind::ObjectRef; }
    std::string name() const override { return "SceneObject"; }
    void read(void* v, const Json& j, ReadContext& ctx) const override;
    Json write(const void* v, const TypeRegistry&) const override { return writeObjectPath(object(v)); }
    SceneObject* object(const void* v) const override { return static_cast<const Ref<SceneObject>*>(v)->get(); }
};

// Finds the component of type C on an object, or of the named type for plain Component refs.
Component* findComponentForRef(SceneObject* o, const std::function<Component*(SceneObject*)>& finder);

template <class C>
struct ComponentRefType final : ValueType {
    ValueKind kind() const override { return ValueKind::ComponentRef; }
    std::string name() const override;
    void read(void* v, const Json& j, ReadContext& ctx) const override;
    Json write(const void* v, const TypeRegistry&) const override;
    SceneObject* object(const void* v) const override;
    Component* component(const void* v) const override { return static_cast<const Ref<C>*>(v)->get(); }
    std::type_index registeredType() const override { return std::type_index(typeid(C)); }
};

template <class A>
struct AssetType final : ValueType {
    ValueKind kind() const override { return ValueKind::Asset; }
    std::string name() const override { return "asset"; }
    void read(void* v, const Json& j, ReadContext& ctx) const override {
        auto* ref = static_cast<AssetRef<A>*>(v);
        if (j.is_null()) {
            *ref = {};
            return;
        }
        if (!j.is_string()) ctx.fail("expected an asset path or null");
        auto asset = ctx.loadAsset(std::type_index(typeid(A)), j.get<std::string>());
        *ref = AssetRef<A>(std::static_pointer_cast<A>(asset));
    }
    Json write(const void* v, const TypeRegistry&) const override {
        auto* ref = static_cast<const AssetRef<A>*>(v);
        return *ref ? Json(ref->get()->path) : Json(nullptr);
    }
};

template <class E>
struct ListType final : ValueType {
    ValueKind kind() const override { return ValueKind::List; }
    std::string name() const override { return "list of " + valueTypeOf<E>().name(); }
    void read(void* v, const Json& j, ReadContext& ctx) const override {
        if (!j.is_array()) ctx.fail("expected an array");
        auto* vec = static_cast<std::vector<E>*>(v);
        // Sized once before reading so that deferred references keep valid element addresses.
        vec->clear();
        vec->resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            ctx.push(std::to_string(i));
            valueTypeOf<E>().read(&(*vec)[i], j[i], ctx);
            ctx.pop();
        }
    }
    Json write(const void* v, const TypeRegistry& registry) const override {
        Json out = Json::array();
        for (auto& e : *static_cast<const std::vector<E>*>(v)) out.push_back(valueTypeOf<E>().write(&e, registry));
        return out;
    }
    size_t size(const void* v) const override { return static_cast<const std::vector<E>*>(v)->size(); }
    void* at(void* v, size_t i) const override { return &(*static_cast<std::vector<E>*>(v))[i]; }
    const ValueType* element() const override { return &valueTypeOf<E>(); }
};

// Plain records, described by TypeRegistry::addRecord. A record type that is not registered
// fails to read and writes as an empty object.
template <class R>
struct RecordType final : ValueType {
    ValueKind kind() const override { return ValueKind::Record; }
    std::string name() const override { return "record"; }
    void read(void* v, const Json& j, ReadContext& ctx) const override { readRecord(registeredType(), v, j, ctx); }
    Json write(const void* v, const TypeRegistry& registry) const override { return writeRecord(registry, registeredType(), v); }
    std::type_index registeredType() const override { return std::type_index(typeid(R)); }
};

struct EventsType final : ValueType {
    ValueKind kind() const override { return ValueKind::Events; }
    std::string name() const override { return "events"; }
    void read(void* v, const Json& j, ReadContext& ctx) const override;
    Json write(const void* v, const TypeRegistry&) const override;
    const EventList* events(const void* v) const override { return static_cast<const EventList*>(v); }
};


template <class T>
struct IsVector : std::false_type {};
template <class E>
struct IsVector<std::vector<E>> : std::true_type { using Elem = E; };
template <class T>
struct IsRef : std::false_type {};
template <class C>
struct IsRef<Ref<C>> : std::true_type { using Target = C; };
template <class T>
struct IsAssetRef : std::false_type {};
template <class A>
struct IsAssetRef<AssetRef<A>> : std::true_type { using Target = A; };

}  // namespace detail

}  // namespace velmora
