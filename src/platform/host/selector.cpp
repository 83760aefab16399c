// Selector parsing and resolution.
#include "platform/host/selector.h"

#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/core/event_list.h"
#include "platform/core/world.h"
#include "platform/host/script_value.h"

namespace velmora {

namespace {

// Turns selector text into a base and a list of steps, then walks these against the live world to
// one object, component or value. Parsing checks syntax alone, so unknown types, operations and
// fields come to light during resolution. Each step replaces the current Selection with a new one
// built from it. A Selection holds plain pointers to what it found and owns none of it, so it
// should be used before the world changes. A separate last function turns an object into the
// screen point where a pointer should go.
bool isIdentStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool isIdentChar(char c) { return isIdentStart(c) || (c >= '0' && c <= '9'); }

// A read position in the selector text. `i` must not pass the end, because substr throws there;
// exactly at the end it gives an empty view, so startsWith is false for a non-empty prefix.
struct Cursor {
    std::string_view s;
    size_t i = 0;
    bool done() const { return i >= s.size(); }
    bool startsWith(std::string_view p) const { return s.substr(i, p.size()) == p; }
    // Returns an empty string and does not move when the next character cannot start a name, which
    // callers report as a missing name.
    std::string ident() {
        const size_t start = i;
        if (i < s.size() && isIdentStart(s[i]))
            while (i < s.size() && isIdentChar(s[i])) ++i;
        return std::string(s.substr(start, i - start));
    }
};

}  // namespace

std::optional<Selector> parseSelector(std::string_view text, std::string& error) {
    Selector sel;
    sel.text = std::string(text);
    Cursor c{text};
    auto fail = [&](const std::string& why) -> std::optional<Selector> {
        error = "selector " + sel.text + ": " + why;
        return std::nullopt;
    };
    if (text.empty()) return fail("empty");

    // Only the whole text matches. With a step added, as in ad:close.x, it is read as a type named
    // ad and fails at the colon.
    if (text == "ad:close") {
        sel.base = Selector::Base::AdClose;
        return sel;
    }
    if (c.startsWith("on:")) {
        sel.base = Selector::Base::Control;
        c.i = 3;
        sel.typeName = c.ident();
        if (sel.typeName.empty()) return fail("expected a type name after on:");
        if (!c.startsWith(".")) return fail("expected on:Type.Operation");
        ++c.i;
        sel.operation = c.ident();
        if (sel.operation.empty()) return fail("expected an operation name after on:" + sel.typeName + ".");
        // Without parentheses `arg` stays unset, while (null) sets it to an empty argument, and
        // the two are resolved differently. Empty parentheses fail, because parseScriptValue
        // refuses an empty text.
        if (c.startsWith("(")) {
            // The argument runs to the ')' that is outside quotes.
            size_t j = c.i + 1;
            bool inQuotes = false;
            for (; j < text.size(); ++j) {
                // Skips the escaped character, so \" does not end the quotes. This can carry j
                // past the end, which the >= test after the loop allows for.
                if (inQuotes && text[j] == '\\') ++j;
                else if (text[j] == '"') inQuotes = !inQuotes;
                else if (!inQuotes && text[j] == ')') break;
            }
            if (j >= text.size()) return fail("missing ')' after the argument");
            std::string why;
            auto v = parseScriptValue(text.substr(c.i + 1, j - c.i - 1), why);
            if (!v) return fail(why);
            sel.arg = scriptValueToArg(*v);
            c.i = j + 1;
        }
    } else if (text[0] == '/') {
        sel.base = Selector::Base::Path;
        // An object name runs up to a '.', a '[' or '>>', so it may contain blanks or a single
        // '>', but none of those three. In /Root/Child.hp the path is /Root/Child.
        size_t j = 0;
        while (j < text.size() && text[j] != '.' && text[j] != '[' && text.substr(j, 2) != ">>") ++j;
        sel.path = std::string(text.substr(0, j));
        if (sel.path.size() < 2) return fail("expected an object name after '/'");
        // Starts after the leading slash and refuses //A, /A//B and /A/ alike.
        for (size_t k = 1; k < sel.path.size(); ++k)
            if (sel.path[k] == '/' && (sel.path[k - 1] == '/' || k + 1 == sel.path.size()))
                return fail("empty object name in the path");
        c.i = j;
    } else {
        sel.base = Selector::Base::Type;
        sel.typeName = c.ident();
        if (sel.typeName.empty()) return fail("expected /Path, a type name or on:Type.Operation");
    }

    // Each pass either consumes at least one character or fails, so the loop ends with the whole
    // text accounted for.
    while (!c.done()) {
        if (c.startsWith(">>")) {
            c.i += 2;
            SelectorStep st{SelectorStep::Kind::Subtree, c.ident()};
            if (st.name.empty()) return fail("expected a type name after >>");
            sel.steps.push_back(std::move(st));
        } else if (c.startsWith(".")) {
            ++c.i;
            SelectorStep st{SelectorStep::Kind::Field, c.ident()};
            if (st.name.empty()) return fail("expected a field name after '.'");
            sel.steps.push_back(std::move(st));
        } else if (c.startsWith("[")) {
            size_t j = c.i + 1;
            // At most nine digits are read, which keeps the index within a 32-bit size_t. A tenth
            // digit then stands where the ']' is expected, so the selector fails instead of
            // overflowing.
            size_t index = 0;
            while (j < text.size() && text[j] >= '0' && text[j] <= '9' && j - c.i < 10) index = index * 10 + (text[j++] - '0');
            if (j == c.i + 1 || j >= text.size() || text[j] != ']') return fail("expected [index] with a non-negative integer");
            sel.steps.push_back({SelectorStep::Kind::Index, {}, index});
            c.i = j + 1;
        } else {
            return fail("unexpected '" + std::string(1, text[c.i]) + "' at position " + std::to_string(c.i + 1));
        }
    }
    return sel;
}

// ---- resolution ---------------------------------------------------------------------------

SceneObject* Selection::asObject() const {
    // The members are tested from the narrowest to the widest. A single number stands for no
    // object, so it gives null at once.
    if (element) return nullptr;
    if (type) {
        const ValueKind k = type->kind();
        // Only the two reference kinds can lead on to an object. A null here is what makes a
        // following >> step fail.
        return k == ValueKind::ObjectRef || k == ValueKind::ComponentRef ? type->object(address) : nullptr;
    }
    if (component) return &component->object();
    return object;
}

Json Selection::value() const {
    if (element) return *element;
    // Needs `registry` whenever `type` is set, which is why ofValue fills both together with the
    // address.
    if (type) return type->write(address, *registry);
    // A component compares as its object's path, so it equals a selection of the object itself.
    if (component) return component->object().path();
    return object ? Json(object->path()) : Json(nullptr);
}

namespace {

// Inactive objects (own flag off) on the path from `o` to its root, `o` included.
int inactiveOnPath(const SceneObject& o) {
    int n = 0;
    // Counts each object's own flag, not the inherited state: an inactive child of an inactive
    // parent scores 2, and the same child under an active parent scores 1.
    for (const SceneObject* p = &o; p; p = p->parent())
        if (!p->activeSelf()) ++n;
    return n;
}

bool queuedForDestroy(const SceneObject& o) {
    // An object also counts as queued when any of its ancestors is.
    for (const SceneObject* p = &o; p; p = p->parent())
        if (p->destroyQueued()) return true;
    return false;
}

// The component of `type` in scene order whose object has the fewest inactive objects on its
// path; `visit` walks the candidates' objects in scene order.
Component* bestComponent(const TypeInfo& type, const std::function<void(const std::function<void(SceneObject&)>&)>& visit) {
    Component* best = nullptr;
    int bestScore = 0;
    visit([&](SceneObject& o) {
        for (auto& c : o.components()) {
            // A component queued for destruction is passed over without ending the search, so a
            // later one on the same object can still be chosen.
            if (c->destroyQueued() || !type.isInstance(c.get())) continue;
            const int score = inactiveOnPath(o);
            // The strict comparison keeps the earlier candidate on a tie: scores of 2, 0 and 0
            // select the second. `!best` admits the first candidate whatever its score, so the
            // initial 0 is never compared.
            if (!best || score < bestScore) {
                best = c.get();
                bestScore = score;
            }
            break;  // later components of the same type on one object never win a tie
        }
    });
    return best;
}

void visitSubtree(SceneObject& o, const std::function<void(SceneObject&)>& fn) {
    // Cuts off the whole branch, so children of a queued object are not visited. The starting
    // object itself is visited first, which lets /A>>T find a T on A.
    if (o.destroyQueued()) return;
    fn(o);
    for (size_t i = 0; i < o.childCount(); ++i) visitSubtree(*o.child(i), fn);
}

bool valueCalls(const TypeRegistry& registry, const ValueType& t, void* addr, const std::string& type, const std::string& op,
                const OpArg* arg, int depth) {
    // Bounds the recursion through nested lists and records. A component's own fields are at depth
    // 0, and anything more than eight levels below them counts as not making the call.
    if (depth > 8) return false;
    switch (t.kind()) {
        case ValueKind::Events: return t.events(addr)->calls(type, op, arg);
        case ValueKind::List: {
            const ValueKind ek = t.element()->kind();
            // The element kind decides for the whole list, so lists that could not lead to events,
            // such as numbers, are dismissed without a walk.
            if (ek != ValueKind::Events && ek != ValueKind::Record && ek != ValueKind::List) return false;
            for (size_t i = 0; i < t.size(addr); ++i)
                if (valueCalls(registry, *t.element(), t.at(addr, i), type, op, arg, depth + 1)) return true;
            return false;
        }
        case ValueKind::Record:
            if (const TypeInfo* r = registry.record(t))
                for (const FieldInfo& f : r->fields)
                    if (valueCalls(registry, *f.type, f.address(addr), type, op, arg, depth + 1)) return true;
            return false;
        default: return false;
    }
}

bool componentCalls(const TypeRegistry& registry, Component& c, const std::string& type, const std::string& op, const OpArg* arg) {
    const TypeInfo& info = c.type();
    // Field addresses are computed from the pointer that self returns, not from the Component
    // pointer directly.
    void* self = info.self(&c);
    for (const FieldInfo& f : info.fields)
        if (valueCalls(registry, *f.type, f.address(self), type, op, arg, 0)) return true;
    return false;
}

std::string argText(const OpArg& a) { return argToJson(a).dump(); }

Selection ofComponent(Component* c) {
    Selection s;
    s.component = c;
    return s;
}
Selection ofValue(const TypeRegistry& registry, const ValueType* type, void* address) {
    Selection s;
    s.type = type;
    s.address = address;
    s.registry = &registry;
    return s;
}
Selection ofElement(Json element) {
    Selection s;
    s.element = std::move(element);
    return s;
}

}  // namespace

// Finds the base first and then applies the steps from left to right, returning at the first
// failure. For /A>>T.items[2] the selection is in turn the object A, a component T, its field
// items and the list element at index 2.
std::optional<Selection> resolveSelector(const Selector& sel, const World& world, const SelectorEnv& env, std::string& error) {
    const TypeRegistry& registry = world.engine().registry();
    auto fail = [&](const std::string& why) -> std::optional<Selection> {
        error = "selector " + sel.text + ": " + why;
        return std::nullopt;
    };
    // Type bases and >> steps accept only component types. The on: form looks its type up
    // directly, so an operation may belong to a type that is not a component.
    auto componentType = [&](const std::string& name) -> const TypeInfo* {
        const TypeInfo* t = registry.find(name);
        return t && t->isComponent ? t : nullptr;
    };

    Selection cur;
    switch (sel.base) {
        case Selector::Base::AdClose:
            // The text parses without error, but it names nothing that a Selection could hold.
            return fail("ad:close is a point on the screen, not an object: use it with click, press, hold or drag");
        case Selector::Base::Path:
            cur.object = world.findByPath(sel.path);
            if (!cur.object) return fail("no object at " + sel.path);
            break;
        case Selector::Base::Type: {
            const TypeInfo* t = componentType(sel.typeName);
            if (!t) return fail("no component type named " + sel.typeName);
            cur.component = bestComponent(*t, [&](const std::function<void(SceneObject&)>& fn) {
                world.forEachObject([&](SceneObject& o) {
                    // Checks the ancestors too, since this walk covers the whole world and does
                    // not cut off branches as visitSubtree does.
                    if (!queuedForDestroy(o)) fn(o);
                    return true;
                });
            });
            if (!cur.component) return fail("no live " + sel.typeName + " component");
            break;
        }
        case Selector::Base::Control: {
            const TypeInfo* t = registry.find(sel.typeName);
            if (!t) return fail("no type named " + sel.typeName);
            const OperationInfo* op = t->operation(sel.operation);
            if (!op) return fail(sel.typeName + " has no operation " + sel.operation);
            OpArg want;
            // The written argument is converted to the kind the operation declares before bindings
            // are compared with it. One that cannot be converted is reported here, not as a
            // control that was not found.
            if (sel.arg && !convertArg(*sel.arg, op->arg, want))
                return fail(sel.typeName + "." + sel.operation + " takes " + argKindName(op->arg) + ", not " + argText(*sel.arg));
            // A null pointer stands for a selector written without parentheses. `want` is declared
            // outside the walk, so the pointer stays valid throughout it.
            const OpArg* argp = sel.arg ? &want : nullptr;
            world.forEachObject([&](SceneObject& o) {
                // Inactive objects are ruled out here, whereas a type base only ranks them lower.
                if (!o.activeInHierarchy() || queuedForDestroy(o)) return true;
                for (auto& c : o.components()) {
                    if (c->destroyQueued()) continue;
                    // Without the UI's own test, being active and enabled is enough.
                    const bool usable = env.isInteractableControl ? env.isInteractableControl(*c) : c->isActiveAndEnabled();
                    if (usable && componentCalls(registry, *c, sel.typeName, sel.operation, argp)) {
                        cur.component = c.get();
                        return false;
                    }
                }
                return true;
            });
            if (!cur.component)
                return fail("no active, interactable control calls " + sel.typeName + "." + sel.operation +
                            (sel.arg ? "(" + argText(*sel.arg) + ")" : ""));
            break;
        }
    }

    for (const SelectorStep& st : sel.steps) {
        switch (st.kind) {
            case SelectorStep::Kind::Subtree: {
                // The search root may also come from a reference field, so Type.target>>Other
                // searches under the object that target points to.
                SceneObject* root = cur.asObject();
                if (!root) return fail(">>" + st.name + " needs an object to search under");
                const TypeInfo* t = componentType(st.name);
                if (!t) return fail("no component type named " + st.name);
                Component* found =
                    bestComponent(*t, [&](const std::function<void(SceneObject&)>& fn) { visitSubtree(*root, fn); });
                if (!found) return fail("no live " + st.name + " component under " + root->path());
                cur = ofComponent(found);
                break;
            }
            case SelectorStep::Kind::Field: {
                // A field can be reached from a component, from an object whose components are
                // searched, or from a value. For the first two, exactly one of `owner` and
                // `object` is set here; for a value both start as null.
                Component* owner = cur.component && !cur.type ? cur.component : nullptr;
                SceneObject* object = cur.object && !cur.type && !cur.component ? cur.object : nullptr;
                if (cur.element) return fail("." + st.name + ": a number has no fields");
                if (cur.type) {
                    const ValueKind k = cur.type->kind();
                    if (k == ValueKind::Record) {
                        const TypeInfo* r = registry.record(*cur.type);
                        const FieldInfo* f = r ? r->field(st.name) : nullptr;
                        if (!f) return fail(registry.typeName(*cur.type) + " has no field " + st.name);
                        // A nested field is addressed from the record's own address, so no
                        // component is needed and the lookup below is skipped.
                        cur = ofValue(registry, f->type, f->address(cur.address));
                        break;
                    }
                    // A reference is followed to its target, and the field is then looked up there
                    // as if the target had been selected directly.
                    if (k == ValueKind::ComponentRef) owner = cur.type->component(cur.address);
                    else if (k == ValueKind::ObjectRef) object = cur.type->object(cur.address);
                    else return fail("." + st.name + ": a value of type " + registry.typeName(*cur.type) + " has no fields");
                    if (!owner && !object) return fail("." + st.name + ": the reference before it is null");
                }
                if (object) {
                    // The first component that has a field of this name wins; the same name on a
                    // later component is reached by naming its type with >>.
                    for (auto& c : object->components())
                        if (!c->destroyQueued() && c->type().field(st.name)) {
                            owner = c.get();
                            break;
                        }
                    if (!owner) return fail(object->path() + " has no component with a field " + st.name);
                }
                // `owner` is set by now: each way here either found a component or has already
                // returned an error.
                const TypeInfo& info = owner->type();
                const FieldInfo* f = info.field(st.name);
                if (!f) return fail(info.name + " has no field " + st.name);
                cur = ofValue(registry, f->type, f->address(info.self(owner)));
                break;
            }
            case SelectorStep::Kind::Index: {
                const std::string at = "[" + std::to_string(st.index) + "]";
                // A number taken from a vector has no type either, so a second index after it, as
                // in pos[0][1], ends here.
                if (!cur.type) return fail(at + ": only lists and vectors can be indexed");
                const ValueKind k = cur.type->kind();
                if (k == ValueKind::List) {
                    const size_t n = cur.type->size(cur.address);
                    // The index is unsigned, so the upper bound is the only one to check. An empty
                    // list refuses every index.
                    if (st.index >= n) return fail(at + ": out of range (the list has " + std::to_string(n) + ")");
                    cur = ofValue(registry, cur.type->element(), cur.type->at(cur.address, st.index));
                } else if (k == ValueKind::Vector2 || k == ValueKind::Vector3 || k == ValueKind::Vector4 || k == ValueKind::Color ||
                           k == ValueKind::Rotation) {
                    // One number of a vector is read from its JSON form, so the selection holds a
                    // copy that does not follow later changes. A list element above keeps its
                    // address instead.
                    const Json arr = cur.type->write(cur.address, registry);
                    if (st.index >= arr.size())
                        return fail(at + ": out of range (a " + registry.typeName(*cur.type) + " has " + std::to_string(arr.size()) + ")");
                    cur = ofElement(arr[st.index]);
                } else {
                    return fail(at + ": a value of type " + registry.typeName(*cur.type) + " cannot be indexed");
                }
                break;
            }
        }
    }
    return cur;
}

std::optional<Vec2> selectionScreenPoint(const SceneObject& object, const World& world, const SelectorEnv& env,
                                         std::string& error) {
    // When the UI gives no point for the object, the search goes on to the camera and does not
    // fail.
    if (env.uiScreenPoint)
        if (auto p = env.uiScreenPoint(object)) return p;
    const Camera* cam = Camera::main(world);
    if (!cam) {
        error = object.path() + " is not a UI element and there is no main camera to project it";
        return std::nullopt;
    }
    const Vec3 p = cam->worldToScreenPoint(object.transform().position());
    // A depth of zero or less means the point is not in front of the camera, so its x and y would
    // be no usable target.
    if (p.z <= 0) {
        error = object.path() + " is behind the main camera";
        return std::nullopt;
    }
    return Vec2(p.x, p.y);
}

}  // namespace velmora
