// Registering and installing the modules of a table, or a subset of them by name.
#include "platform/core/module.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/camera.h"
#include "platform/core/type_registry.h"

namespace velmora {

namespace {

// The table's modules that `names` asks for, in the table's order.
template <class Fn>
void forSelected(ModuleTable table, const ModuleNames& names, Fn&& fn) {
    for (std::string_view n : names) {
        const bool known = std::any_of(table.begin(), table.end(), [n](const Module* m) { return m->name == n; });
        if (!known) throw std::invalid_argument("no module \"" + std::string(n) + "\" in this build's module table");
    }
    for (const Module* m : table) {
        const bool wanted = names.empty() || std::find(names.begin(), names.end(), std::string_view(m->name)) != names.end();
        if (wanted) fn(*m);
    }
}

}  // namespace

void registerModules(TypeRegistry& registry, ModuleTable table, const ModuleNames& names) {
    forSelected(table, names, [&](const Module& m) {
        if (m.registerTypes) m.registerTypes(registry);
    });
}

void installModules(Engine& engine, ModuleTable table, const ModuleSettings& settings, const ModuleNames& names) {
    forSelected(table, names, [&](const Module& m) {
        if (m.install) m.install(engine, settings);
    });
}

namespace {
void registerCoreTypes(TypeRegistry& registry) { registry.addComponent<Camera>("Camera"); }
}  // namespace

const Module modules::core{.name = "core", .registerTypes = registerCoreTypes};

}  // namespace velmora
