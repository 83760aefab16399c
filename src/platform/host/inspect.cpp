// Inspection and registry descriptions.
#include "platform/host/inspect.h"

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/host/script_value.h"

namespace velmora {

// Turns a live scene object, or the registered types and enumerations, into JSON. An object's view
// is gathered from its transform, children and components, with component fields written through
// the engine's type registry, and passes through tidyFloats at the end. The full registry listing
// and the lookup of one name share describeEnum, so an enumeration looks the same in both.
static Json vec(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }

Json inspectObject(const SceneObject& o) {
    // A hidden level is inspected as what it holds, so it is built first.
    o.ensureBuilt();
    const Transform& t = o.transform();
    // Children appear by name only, without recursion. Those queued for destruction are still in
    // the list, so they are skipped here, as components are below.
    Json children = Json::array();
    for (auto& c : o.children())
        if (!c->destroyQueued()) children.push_back(c->name());
    Json components = Json::array();
    for (auto& c : o.components()) {
        if (c->destroyQueued()) continue;
        const TypeInfo& info = c->type();
        components.push_back({{"type", info.name},
                              {"enabled", c->enabled()},
                              {"fields", detail::writeFields(info, info.self(c.get()), o.engine().registry())}});
    }
    Json out = {{"path", o.path()},
                {"name", o.name()},
                {"tag", o.tag()},
                {"layer", o.layer()},
                {"active", o.activeSelf()},
                {"activeInHierarchy", o.activeInHierarchy()},
                {"position", vec(t.position())},
                {"rotation", vec(t.eulerAngles())},
                {"scale", vec(t.lossyScale())},
                {"localPosition", vec(t.localPosition())},
                {"localRotation", vec(t.localEulerAngles())},
                {"localScale", vec(t.localScale())},
                {"children", children},
                {"components", components}};
    // Run once on the finished value, so the vectors and the component fields go through it
    // together.
    return tidyFloats(out);
}

static Json describeEnum(const std::string& name, const std::vector<std::string>& values) {
    return {{"name", name}, {"kind", "enum"}, {"values", values}};
}

Json describeRegistry(const TypeRegistry& registry) {
    Json types = Json::array();
    for (const TypeInfo* t : registry.all()) types.push_back(registry.describe(*t));
    Json enums = Json::array();
    for (auto& [name, values] : registry.enums()) enums.push_back(describeEnum(name, values));
    return {{"types", types}, {"enums", enums}};
}

// Types are tried first, so a type would hide an enumeration of the same name.
std::optional<Json> describeRegisteredName(const TypeRegistry& registry, const std::string& name) {
    if (const TypeInfo* t = registry.find(name)) return registry.describe(*t);
    auto it = registry.enums().find(name);
    if (it != registry.enums().end()) return describeEnum(name, it->second);
    return std::nullopt;
}

}  // namespace velmora
