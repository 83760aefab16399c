// The type registry, field descriptors and event-binding reading.
#include "platform/core/type_registry.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/core/scene_object.h"

namespace velmora {

// Looks up registered types, fields, operations and enums, and uses them to move values between
// JSON and memory. readFields() finds the descriptor of a key and lets its value type read into
// the field's address; readRecord() leads back into readFields() for a record's own keys. Scene
// object references are not resolved during the read but handed to the ReadContext as callbacks
// that fill them in later. Keys and indices are pushed before a value is read and popped after it,
// and the code after a ctx.fail() counts on that call not returning.
const char* valueKindName(ValueKind kind) {
    switch (kind) {
        case ValueKind::Bool: return "bool";
        case ValueKind::Int: return "int";
        case ValueKind::Float: return "float";
        case ValueKind::String: return "string";
        case ValueKind::Vector2: return "vec2";
        case ValueKind::Vector3: return "vec3";
        case ValueKind::Vector4: return "vec4";
        case ValueKind::Color: return "color";
        case ValueKind::Rotation: return "rotation";
        case ValueKind::Enum: return "enum";
        case ValueKind::ObjectRef: return "object";
        case ValueKind::ComponentRef: return "component";
        case ValueKind::Asset: return "asset";
        case ValueKind::List: return "list";
        case ValueKind::Record: return "record";
        case ValueKind::Events: return "events";
    }
    return "?";
}

const char* argKindName(ArgKind kind) {
    switch (kind) {
        case ArgKind::None: return "none";
        case ArgKind::Bool: return "bool";
        case ArgKind::Int: return "int";
        case ArgKind::Float: return "float";
        case ArgKind::String: return "string";
    }
    return "none";
}

// On false `out` is left untouched. Bool and string convert only from themselves, while int and
// float convert into each other within the limits below.
bool convertArg(const OpArg& in, ArgKind kind, OpArg& out) {
    switch (kind) {
        // An operation without an argument accepts whatever was given and drops it.
        case ArgKind::None: out = std::monostate{}; return true;
        case ArgKind::Bool:
            if (auto* b = std::get_if<bool>(&in)) { out = *b; return true; }
            return false;
        case ArgKind::Int:
            if (auto* i = std::get_if<int>(&in)) { out = *i; return true; }
            // Only whole floats serve as an int: 3.0 becomes 3, while 3.5 is refused rather than
            // rounded.
            if (auto* f = std::get_if<float>(&in); f && std::floor(*f) == *f) { out = static_cast<int>(*f); return true; }
            return false;
        case ArgKind::Float:
            if (auto* f = std::get_if<float>(&in)) { out = *f; return true; }
            if (auto* i = std::get_if<int>(&in)) { out = static_cast<float>(*i); return true; }
            return false;
        case ArgKind::String:
            if (auto* s = std::get_if<std::string>(&in)) { out = *s; return true; }
            return false;
    }
    return false;
}

Json argToJson(const OpArg& arg) {
    return std::visit([](auto&& v) -> Json {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::monostate>) return nullptr;
        else return Json(v);
    }, arg);
}

static OpArg argFromJson(const Json& j) {
    if (j.is_boolean()) return j.get<bool>();
    // Integers must be tested before is_number(), which is true for them too: 2 becomes an int and
    // 2.5 a float.
    if (j.is_number_integer()) return j.get<int>();
    if (j.is_number()) return j.get<float>();
    if (j.is_string()) return j.get<std::string>();
    // Null, arrays and objects end up as no argument, which convertArg() accepts only for
    // ArgKind::None.
    return std::monostate{};
}

// Returns a pointer into `values`, valid until that vector changes. If two names share a value,
// the one listed first wins.
const std::string* EnumInfo::nameOf(std::int64_t value) const {
    for (auto& [n, v] : values)
        if (v == value) return &n;
    return nullptr;
}

const std::int64_t* EnumInfo::valueOf(std::string_view n) const {
    for (auto& [nm, v] : values)
        if (nm == n) return &v;
    return nullptr;
}

// A linear search whose result points into `fields`, so adding a field afterwards may leave it
// dangling.
const FieldInfo* TypeInfo::field(std::string_view n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const OperationInfo* TypeInfo::operation(std::string_view n) const {
    for (auto& o : operations)
        if (o.name == n) return &o;
    return nullptr;
}

TypeRegistry::TypeRegistry() {
    sceneObject_.name = "SceneObject";
    sceneObject_.described = true;
    sceneObject_.operations.push_back({"SetActive", ArgKind::Bool, [](void* self, const OpArg& a) {
                                           static_cast<SceneObject*>(self)->setActive(std::get<bool>(a));
                                       }});
    // Entered by name only, without index(): its `type` keeps the default typeid(void), so a
    // lookup by C++ type does not lead here.
    byName_[sceneObject_.name] = &sceneObject_;
}

// The maps keep plain pointers. They hold because each TypeInfo from slot() sits in its own
// unique_ptr and does not move when the owning map grows.
void TypeRegistry::index(const TypeInfo& info) {
    byName_[info.name] = &info;
    byType_[info.type] = &info;
}

void TypeRegistry::addEnum(std::type_index type, EnumInfo info) {
    std::vector<std::string>& names = enums_[info.name];
    // operator[] returns the old list when the name is already there, so it is emptied first;
    // otherwise a second registration would append to it.
    names.clear();
    for (auto& [n, v] : info.values) names.push_back(n);
    // Moving `info` has to come last, since the lines above still read its name and values.
    enumsByType_.insert_or_assign(type, std::move(info));
}

const TypeInfo* TypeRegistry::record(const ValueType& type) const {
    if (type.kind() != ValueKind::Record) return nullptr;
    const TypeInfo* t = find(type.registeredType());
    // A component type is not accepted as a record, even if it is registered under this C++ type.
    return t && !t->isComponent ? t : nullptr;
}

const EnumInfo* TypeRegistry::enumeration(std::type_index type) const {
    auto it = enumsByType_.find(type);
    return it == enumsByType_.end() ? nullptr : &it->second;
}

const EnumInfo* TypeRegistry::enumeration(const ValueType& type) const {
    return type.kind() == ValueKind::Enum ? enumeration(type.registeredType()) : nullptr;
}

// Recurses through list elements, so a list of lists of a record named Knob reads "list of list of
// Knob". A type this registry does not know falls through to the value type's own name.
std::string TypeRegistry::typeName(const ValueType& type) const {
    switch (type.kind()) {
        case ValueKind::List:
            if (type.element()) return "list of " + typeName(*type.element());
            break;
        case ValueKind::ComponentRef:
        case ValueKind::Record:
            if (const TypeInfo* t = find(type.registeredType())) return t->name;
            break;
        case ValueKind::Enum:
            if (const EnumInfo* e = enumeration(type)) return e->name;
            break;
        default: break;
    }
    return type.name();
}

std::string TypeRegistry::readableTypeName(std::type_index type) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free as the deleter. If
    // demangling fails, the raw type name is returned instead.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::all() const {
    std::vector<const TypeInfo*> out;
    // Map order makes the result sorted by name. The scene object pseudo-type is included, as the
    // constructor put it in byName_.
    for (auto& [n, t] : byName_) out.push_back(t);
    return out;
}

std::vector<std::string> TypeRegistry::unregisteredFieldTypes() const {
    std::vector<std::string> out;
    for (const TypeInfo* t : all())
        for (const FieldInfo& f : t->fields) {
            const ValueType* type = f.type;
            while (type->kind() == ValueKind::List && type->element()) type = type->element();
            const bool missing = (type->kind() == ValueKind::Record && !record(*type)) ||
                                 (type->kind() == ValueKind::Enum && !enumeration(*type));
            if (missing)
                out.push_back(t->name + "." + f.name + ": " + type->name() + " type " +
                              readableTypeName(type->registeredType()) + " is not registered");
        }
    return out;
}

Json TypeRegistry::describe(const TypeInfo& info) const {
    Json fields = Json::array(), ops = Json::array();
    for (auto& f : info.fields) fields.push_back({{"name", f.name}, {"type", typeName(*f.type)}});
    for (auto& o : info.operations) ops.push_back({{"name", o.name}, {"arg", argKindName(o.arg)}});
    return {{"name", info.name},
            {"kind", &info == &sceneObject_ ? "object" : info.isComponent ? "component" : "record"},
            {"fields", fields},
            {"operations", ops}};
}

namespace detail {

Json writeObjectPath(const SceneObject* o) { return o ? Json(o->path()) : Json(nullptr); }

std::string componentTypeName(const Component* c) { return c ? c->type().name : ""; }

const std::string* enumNameOf(const TypeRegistry& registry, std::type_index type, std::int64_t value) {
    const EnumInfo* e = registry.enumeration(type);
    // Null covers both an unregistered enum and a value without a name.
    return e ? e->nameOf(value) : nullptr;
}

// Accepts a registered name or an integer. The enum must be registered even for an integer, which
// is then taken as it is, without a search for a matching name.
std::int64_t readEnum(std::type_index type, const Json& j, ReadContext& ctx) {
    const EnumInfo* e = ctx.registry().enumeration(type);
    if (!e) ctx.fail("enum type " + TypeRegistry::readableTypeName(type) + " is not registered");
    if (j.is_string()) {
        if (const std::int64_t* v = e->valueOf(j.get<std::string>())) return *v;
        ctx.fail("unknown " + e->name + " value \"" + j.get<std::string>() + "\"");
    }
    if (!j.is_number_integer()) ctx.fail("expected a name of " + e->name);
    return j.get<int>();
}

void readRecord(std::type_index type, void* self, const Json& j, ReadContext& ctx) {
    const TypeInfo* info = ctx.registry().find(type);
    if (!info || info->isComponent) ctx.fail("record type " + TypeRegistry::readableTypeName(type) + " is not registered");
    // Checked before readFields(), which walks the JSON as key and value pairs.
    if (!j.is_object()) ctx.fail("expected an object of " + info->name + " fields");
    readFields(*info, self, j, ctx);
}

Json writeRecord(const TypeRegistry& registry, std::type_index type, const void* self) {
    const TypeInfo* info = registry.find(type);
    // An unregistered type is written as an empty object here, whereas readRecord() fails on it.
    return info && !info->isComponent ? writeFields(*info, self, registry) : Json::object();
}

float readNumber(const Json& j, ReadContext& ctx) {
    if (!j.is_number()) ctx.fail("expected a number");
    const double d = j.get<double>();
    if (!std::isfinite(d)) ctx.fail("expected a finite number");
    return static_cast<float>(d);
}

void readFloats(float* out, int n, const Json& j, ReadContext& ctx) {
    // The exact length is required before anything is written, so `out` needs room for n floats
    // and no more.
    if (!j.is_array() || static_cast<int>(j.size()) != n) ctx.fail("expected an array of " + std::to_string(n) + " numbers");
    for (int i = 0; i < n; ++i) {
        // The index goes on the path, so a bad third number is reported under 2.
        ctx.push(std::to_string(i));
        out[i] = readNumber(j[i], ctx);
        ctx.pop();
    }
}

void ObjectRefType::read(void* v, const Json& j, ReadContext& ctx) const {
    auto* ref = static_cast<Ref<SceneObject>*>(v);
    if (j.is_null()) {
        ref->reset();
        return;
    }
    if (!j.is_string()) ctx.fail("expected a reference (an object path) or null");
    // The lambda keeps the address of the reference itself, so the field must stay where it is
    // until the deferred references are resolved. The empty string it returns means there is no
    // error to report.
    ctx.deferReference(j.get<std::string>(), [ref](SceneObject* o) -> std::string {
        *ref = Ref<SceneObject>(o);
        return {};
    });
}

std::pair<std::string, std::string> splitComponentPath(const std::string& s) {
    const size_t colon = s.rfind(':');
    const size_t slash = s.rfind('/');
    // Only a colon after the last slash separates a type name: "Root/Arm:Motor" gives "Root/Arm"
    // and "Motor", while "a:b/c" stays whole with an empty second part.
    if (colon == std::string::npos || (slash != std::string::npos && colon < slash)) return {s, ""};
    return {s.substr(0, colon), s.substr(colon + 1)};
}

// Null when the name is unknown, belongs to a record or the object has no such component. `o` is
// not checked and must not be null.
Component* componentByTypeName(SceneObject* o, const TypeRegistry& registry, const std::string& typeName) {
    const TypeInfo* t = registry.find(typeName);
    return t && t->isComponent ? o->getComponent(*t) : nullptr;
}

Component* findComponentForRef(SceneObject* o, const std::function<Component*(SceneObject*)>& finder) { return finder(o); }

// Visits the keys present in the JSON, so fields that are not mentioned keep their current values.
// Fields read before a failing key have already been changed.
void readFields(const TypeInfo& info, void* self, const Json& j, ReadContext& ctx) {
    for (auto& [key, value] : j.items()) {
        const FieldInfo* f = info.field(key);
        // Pushed before the lookup result is tested, so that an unknown key is on the path when
        // fail() is called.
        ctx.push(key);
        if (!f) ctx.fail("unknown field \"" + key + "\" of " + info.name);
        f->type->read(f->address(self), value, ctx);
        ctx.pop();
    }
}

Json writeFields(const TypeInfo& info, const void* self, const TypeRegistry& registry) {
    Json out = Json::object();
    // address() takes a mutable pointer, so const is cast away just to locate the field.
    for (auto& f : info.fields) out[f.name] = f.type->write(f.address(const_cast<void*>(self)), registry);
    return out;
}

void EventsType::read(void* v, const Json& j, ReadContext& ctx) const {
    auto* list = static_cast<EventList*>(v);
    if (!j.is_array()) ctx.fail("expected an array of event bindings");
    list->bindings.clear();
    // Sized once, before the loop, because the deferred lambdas below hold references to the
    // elements. Growing the vector later would move the bindings and leave those references
    // dangling.
    list->bindings.resize(j.size());
    const TypeRegistry& registry = ctx.registry();
    for (size_t i = 0; i < j.size(); ++i) {
        ctx.push(std::to_string(i));
        const Json& b = j[i];
        if (!b.is_object()) ctx.fail("expected an event binding {\"target\", \"type\", \"op\", \"arg\"}");
        EventBinding& out = list->bindings[i];
        // Without a "type" the binding addresses the scene object itself, whose one operation from
        // the constructor is SetActive.
        std::string typeName = "SceneObject";
        if (b.contains("type")) {
            ctx.push("type");
            if (!b["type"].is_string()) ctx.fail("expected a type name");
            typeName = b["type"].get<std::string>();
            ctx.pop();
        }
        const TypeInfo* type = registry.find(typeName);
        if (!type) {
            // The "type" key was popped above, or never pushed when the default applied, so it
            // goes back on the path for this error.
            ctx.push("type");
            ctx.fail("unknown type \"" + typeName + "\"");
        }
        if (!b.contains("op") || !b["op"].is_string()) ctx.fail("a binding needs \"op\": an operation name");
        const std::string opName = b["op"].get<std::string>();
        const OperationInfo* op = type->operation(opName);
        if (!op) {
            ctx.push("op");
            ctx.fail(typeName + " has no operation \"" + opName + "\"");
        }
        // These point into the registry's own descriptions, so a binding must not be used after
        // the registry is gone.
        out.type = type;
        out.op = op;
        out.dynamic = false;
        if (b.contains("dynamic")) {
            ctx.push("dynamic");
            if (!b["dynamic"].is_boolean()) ctx.fail("expected true or false");
            out.dynamic = b["dynamic"].get<bool>();
            ctx.pop();
        }
        // A dynamic binding stores no argument: an "arg" beside it is not read, and `out.arg`
        // stays empty.
        if (!out.dynamic) {
            const OpArg given = b.contains("arg") ? argFromJson(b["arg"]) : OpArg{};
            // Converted now to the kind the operation declares, since the calls made by
            // TypeBuilder use std::get on exactly that type. An "arg" of 3 for a float operation
            // is stored as 3.0f.
            if (!convertArg(given, op->arg, out.arg)) {
                ctx.push("arg");
                ctx.fail(typeName + "." + opName + " takes " + std::string(argKindName(op->arg)));
            }
        }
        if (!b.contains("target") || !b["target"].is_string()) ctx.fail("a binding needs \"target\": an object path");
        const bool isObjectOp = type == &registry.sceneObjectType();
        ctx.push("target");
        // Whether the target has the component can only be tested once its object is found, so
        // that check runs in the callback. `out` is captured by reference, `type` as a copied
        // pointer.
        ctx.deferReference(b["target"].get<std::string>(), [&out, type, isObjectOp](SceneObject* o) -> std::string {
            if (!isObjectOp && !o->getComponent(*type)) return o->path() + " has no " + type->name + " component";
            out.target = Ref<SceneObject>(o);
            return {};
        });
        // Two pops: the first leaves "target", the second the binding's index pushed at the top of
        // the loop.
        ctx.pop();
        ctx.pop();
    }
}

// Mirrors read(): "dynamic" appears only when true and then replaces "arg", and an empty argument
// is left out. A binding whose target is gone gets a null target.
Json EventsType::write(const void* v, const TypeRegistry&) const {
    Json out = Json::array();
    for (const EventBinding& b : static_cast<const EventList*>(v)->bindings) {
        Json e = {{"target", writeObjectPath(b.target.get())},
                  {"type", b.type ? b.type->name : ""},
                  {"op", b.op ? b.op->name : ""}};
        if (b.dynamic) e["dynamic"] = true;
        else if (!std::holds_alternative<std::monostate>(b.arg)) e["arg"] = argToJson(b.arg);
        out.push_back(e);
    }
    return out;
}

}  // namespace detail
}  // namespace velmora
