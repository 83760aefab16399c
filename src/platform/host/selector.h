// Selectors of the automation interface: which object, component or value a script command
// names (`/Root/Child`, `Type`, `SEL>>Type`, `.field`, `[i]`, `on:Type.Operation(ARG)`, `ad:close`).
// Parsing is separate from resolution so that a script's selectors are checked before it runs;
// resolution reads the live world every time.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/type_registry.h"

namespace velmora {

class World;
class SceneObject;
class Component;

struct SelectorStep {
    enum class Kind { Subtree, Field, Index } kind;
    std::string name;  // Subtree: a type name; Field: a field name
    size_t index = 0;  // Index
};

struct Selector {
    enum class Base { Path, Type, Control, AdClose } base = Base::Path;
    std::string text;            // as written, for messages
    std::string path;            // Path: "/Root/Child"
    std::string typeName;        // Type; Control: the type whose operation a binding calls
    std::string operation;       // Control
    std::optional<OpArg> arg;    // Control written with "(ARG)"
    std::vector<SelectorStep> steps;
};

// Parses a selector; nullopt with `error` set on a syntax error.
std::optional<Selector> parseSelector(std::string_view text, std::string& error);

// What resolution asks of the UI, passed in so that selectors work (and are tested) without
// the UI module; the host fills it from platform/ui/ui_queries.h.
struct SelectorEnv {
    std::function<std::optional<Vec2>(const SceneObject&)> uiScreenPoint;
    std::function<bool(const Component&)> isInteractableControl;
    // `ad:close`: the close control of the ad on screen, or nullopt with the reason.
    std::function<std::optional<Vec2>(std::string& why)> adClosePoint;
};

// What a selector names: an object, a component, or a value inside one (a registered field, a
// list element, or one number of a vector value).
struct Selection {
    SceneObject* object = nullptr;
    Component* component = nullptr;
    const ValueType* type = nullptr;  // with `address`: a field or list element
    void* address = nullptr;
    std::optional<Json> element;      // one number of a vector, colour or rotation
    const TypeRegistry* registry = nullptr;  // what describes `type`'s records and enums

    // The object the selection stands for: the object, the component's object, or the target
    // of a reference value; null for other values and null references.
    SceneObject* asObject() const;
    // The selection as a VALUE for comparisons: field values as the trace writes them
    // (references as paths), objects and components as their object's path.
    Json value() const;
};

// Resolves against the live world; nullopt with `error` set when nothing matches.
std::optional<Selection> resolveSelector(const Selector& sel, const World& world, const SelectorEnv& env, std::string& error);

// Where a pointer aimed at `object` goes, in screen pixels (origin bottom-left): a UI element's
// rect centre, else the main camera's projection of its world position. nullopt with `error`
// set when it is neither, or when the point is behind the camera.
std::optional<Vec2> selectionScreenPoint(const SceneObject& object, const World& world, const SelectorEnv& env,
                                         std::string& error);

}  // namespace velmora
