// Scene and template-object building.
#include "platform/core/scene_loader.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/json_text.h"
#include "platform/core/scene_document.h"
#include "platform/core/scene_object.h"

namespace velmora {

namespace {
// Depth grows by one per template inside a template, while children keep their parent's depth.
// Scene objects start at 0 and the check fails at 16, so sixteen templates can nest and a
// seventeenth is refused, however many stand side by side.
constexpr int kMaxTemplateDepth = 16;

// The roots of a scene whose references are being resolved: a hidden instance built because one
// of them refers into it resolves its own references against them, as they are not live yet.
thread_local const std::vector<SceneObject*>* rootsBeingResolved = nullptr;

// "Type" or "Type#n" (n: decimal digits only) as a type name and index; false when malformed.
bool parseComponentKey(const std::string& key, std::string& typeName, size_t& nth) {
    // "Light#2" gives the type name "Light" and index 2. Without a '#', substr takes the whole key
    // and the index stays 0, so "Light" and "Light#0" mean the same component.
    const size_t hash = key.find('#');
    typeName = key.substr(0, hash);
    nth = 0;
    if (hash == std::string::npos) return !typeName.empty();
    const std::string digits = key.substr(hash + 1);
    // Six digits at most keep the index at or below 999999, so the sum below cannot overflow. A
    // second '#' ends up among the digits and is refused there.
    if (typeName.empty() || digits.empty() || digits.size() > 6) return false;
    for (char ch : digits) {
        if (ch < '0' || ch > '9') return false;
        nth = nth * 10 + static_cast<size_t>(ch - '0');
    }
    return true;
}

}  // namespace

SceneLoader::SceneLoader(Engine& engine) : engine_(engine) {}

const TypeRegistry& SceneLoader::registry() const { return engine_.registry(); }

std::string SceneLoader::pointerText() const { return jsonPointerText(pointer_); }

// Callers push the token of the bad value first, so the message points at that value and not at
// its parent. Nothing pops on this path, so each public entry has to clear pointer_ before it
// starts.
void SceneLoader::fail(const std::string& reason) { throw SceneError(file_, pointerText(), reason); }

// Called just before each object or component is made. The depth limit alone does not bound the
// total: a template holding two of the next one doubles the count at every level.
void SceneLoader::countPart() {
    if (++parts_ > kMaxPartsPerLoad)
        fail("more than " + std::to_string(kMaxPartsPerLoad) +
             " objects and components in one load (templates that multiply without bound?)");
}

// Wraps a whole build. An exception skips the pops, so pointer_ still names the value being read
// when the library threw.
template <class Fn>
auto SceneLoader::guarded(Fn&& fn) {
    // The JSON library throws on a value of the wrong type; report it at the position reached,
    // like every other bad value, rather than letting the library's message escape.
    try {
        return fn();
    } catch (const Json::exception& e) {
        throw SceneError(file_, pointerText(), std::string("bad value: ") + e.what());
    }
}

// References are recorded here and looked up in resolveAll, since the target may be described
// further on. The file and pointer are copied because both will have moved on by then; assign
// returns an error text, empty on success.
void SceneLoader::deferReference(const std::string& path, std::function<std::string(SceneObject*)> assign) {
    // resolvePath reads the first character of the path without a check, so an empty path must be
    // stopped here.
    if (path.empty()) fail("empty reference (use null for none)");
    pending_.push_back({path, holder_, templateRoot_, std::move(assign), file_, pointerText()});
}

std::shared_ptr<Asset> SceneLoader::loadAsset(std::type_index type, const std::string& path) {
    std::string error;
    auto a = engine_.assets().load(type, path, error);
    if (!a) fail("asset \"" + path + "\" cannot be loaded: " + error);
    return a;
}

// The resets matter because a load that threw leaves its pointer, nesting and unresolved
// references behind in the loader.
std::vector<std::unique_ptr<SceneObject>> SceneLoader::buildScene(const std::string& file, const Json& doc) {
    file_ = file;
    pointer_.clear();
    pending_.clear();
    parts_ = 0;
    nesting_ = 0;
    return guarded([&] { return buildSceneChecked(doc); });
}

std::vector<std::unique_ptr<SceneObject>> SceneLoader::buildScene(const std::string& file,
                                                                   std::shared_ptr<const SceneDocument> doc) {
    // Must be set before the build: build fetches the full text of reduced instances from it, and
    // each deferred holder records it. The Json passed on has nulls where those instances were
    // reduced.
    deferringDoc_ = doc;
    auto roots = buildScene(file, doc->json());
    deferringDoc_.reset();
    return roots;
}

std::vector<std::unique_ptr<SceneObject>> SceneLoader::buildSceneChecked(const Json& doc) {
    if (!doc.is_object()) fail("expected a scene object {\"name\", \"objects\"}");
    if (!doc.contains("objects") || !doc["objects"].is_array()) {
        push("objects");
        fail("expected an array of objects");
    }
    std::vector<std::unique_ptr<SceneObject>> roots;
    // A non-empty name turns deferral on. deferredInstance compares it with file_, so a hidden
    // instance described inside a template's own file is built in full with its template.
    deferringFile_ = file_;
    push("objects");
    for (size_t i = 0; i < doc["objects"].size(); ++i) {
        push(std::to_string(i));
        roots.push_back(build(doc["objects"][i], nullptr, 0));
        pop();
    }
    pop();
    deferringFile_.clear();
    // Resolving waits until every root exists, so the first root may refer to the last. The raw
    // pointers are borrowed; roots keeps ownership and frees the objects if a reference fails.
    std::vector<SceneObject*> raw;
    for (auto& r : roots) raw.push_back(r.get());
    resolveAll(raw);
    return roots;
}

std::unique_ptr<SceneObject> SceneLoader::buildTemplate(const Prefab& prefab) {
    file_ = prefab.file.empty() ? prefab.path : prefab.file;
    pointer_.clear();
    pending_.clear();
    parts_ = 0;
    nesting_ = 0;
    return guarded([&] { return buildTemplateChecked(prefab); });
}

std::unique_ptr<SceneObject> SceneLoader::buildTemplateChecked(const Prefab& prefab) {
    // A template file holds its object either under "root" or directly. The token is pushed only
    // in the first case, so reported pointers match the file.
    const Json& desc = prefab.root.contains("root") ? prefab.root["root"] : prefab.root;
    if (prefab.root.contains("root")) push("root");
    auto obj = build(desc, nullptr, 0);
    resolveAll({obj.get()});
    return obj;
}

// Builds the rest of a hidden instance and moves it into the holder that has stood for it. The
// description is found again through the recorded pointer, built as a separate tree, and its
// references are resolved last, once the content belongs to the holder.
void SceneLoader::buildDeferred(SceneObject& holder, const DeferredContent& content) {
    file_ = content.file;
    pointer_.clear();
    pending_.clear();
    // The part count starts afresh, but nesting does not: the pointer "/objects/9/children/4"
    // contains one "children", so nesting starts at 1, as it stood when that object was reached in
    // the scene.
    parts_ = 0;
    // The nesting limit counts from the scene's root, as it did when the scene loaded.
    nesting_ = static_cast<int>(std::count(content.pointer.begin(), content.pointer.end(), "children"));
    // The holder keeps a weak link to the document, so hidden instances do not hold the scene's
    // text in memory. If it has been released, the file is read again, and may by then differ from
    // what was loaded.
    if (const std::shared_ptr<const SceneDocument> kept = content.doc.lock()) {
        guarded([&] { buildDeferredChecked(holder, content, *kept); });
        return;
    }
    const std::shared_ptr<const SceneDocument> doc = SceneDocument::read(engine_.assets(), content.file);
    guarded([&] { buildDeferredChecked(holder, content, *doc); });
}

void SceneLoader::buildDeferredChecked(SceneObject& holder, const DeferredContent& content, const SceneDocument& doc) {
    const Json* desc = &doc.json();
    // A hidden instance's whole description, read from its text when the walk reaches it.
    std::unique_ptr<Json> expanded;
    for (const std::string& token : content.pointer) {
        push(token);
        // A token is an index where the walk stands in an array and a key where it stands in an
        // object. Each step is checked because a file read again may no longer have that place.
        if (desc->is_array() && !token.empty() && token.find_first_not_of("0123456789") == std::string::npos &&
            std::stoul(token) < desc->size())
            desc = &(*desc)[std::stoul(token)];
        else if (desc->is_object() && desc->contains(token))
            desc = &(*desc)[token];
        else
            fail("the object described here when the scene loaded is gone from the file");
        // Expansion happens once, at the outermost reduced instance on the way. From there desc
        // points into expanded and later tokens are followed in the full text, so expanded must
        // outlive the build below.
        if (!expanded) {
            expanded = doc.fullDescription(pointerText());
            if (expanded) desc = expanded.get();
        }
    }
    // While deferringFile_ is empty, deferredInstance declines, so this makes the real tree and
    // not a second holder.
    std::unique_ptr<SceneObject> built = build(*desc, nullptr, 0);
    // References made relative to the built root now belong to the object that stood for it.
    for (Pending& p : pending_) {
        // This has to happen before adoptContent takes the built root away. References held by
        // deeper objects keep their holder, and only the root's own pointers are exchanged.
        if (p.holder == built.get()) p.holder = &holder;
        if (p.templateRoot == built.get()) p.templateRoot = &holder;
    }
    engine_.world().adoptContent(holder, std::move(built));
    SceneObject* top = &holder;
    while (top->parent()) top = top->parent();
    // The holder's own root goes first, so it wins over another root of the same name. It may also
    // appear among the roots being resolved; the second entry merely repeats a failed lookup.
    std::vector<SceneObject*> roots{top};
    if (rootsBeingResolved) roots.insert(roots.end(), rootsBeingResolved->begin(), rootsBeingResolved->end());
    resolveAll(roots);
}

// A scene's hidden instance of a template ("active": false) stands as its root object alone, with
// the placement, tag and layer a full build would give it; the rest is built when first shown.
// Null where that cannot be told without building (the full build then judges the description).
std::unique_ptr<SceneObject> SceneLoader::deferredInstance(const Json& desc) {
    if (deferringFile_.empty() || file_ != deferringFile_) return nullptr;
    const auto active = desc.find("active");
    const auto name = desc.find("name");
    const auto path = desc.find("template");
    if (active == desc.end() || !active->is_boolean() || active->get<bool>()) return nullptr;
    // The path is used without an end check because build calls this only after finding "template"
    // in the description.
    if (name == desc.end() || !name->is_string() || !path->is_string()) return nullptr;
    if (const auto overrides = desc.find("overrides"); overrides != desc.end() && overrides->is_object() && overrides->contains(""))
        return nullptr;
    std::string error;
    auto prefab = engine_.assets().load<Prefab>(path->get<std::string>(), error);
    // Returning null leaves the error to buildFromTemplate, which loads the template again and
    // reports the failure at the "template" property.
    if (!prefab) return nullptr;
    const Json& inner = prefab->root.contains("root") ? prefab->root["root"] : prefab->root;
    // If the template's root is itself an instance, its tag, layer and placement come partly from
    // yet another template, so this description is not enough to fill the holder.
    if (!inner.is_object() || inner.contains("template")) return nullptr;
    countPart();
    auto obj = engine_.world().makeDetachedObject(name->get<std::string>());
    const std::vector<std::string> savedPointer = pointer_;
    try {
        // The template's values go first and the instance's second, the same order as a full
        // build. With layer 3 in the template and 5 in the instance the holder gets 5, while a tag
        // given only by the template stays.
        applyProperties(*obj, inner);
    } catch (const SceneError&) {
        // The failed call left its tokens on the pointer. They are removed so that the full build,
        // which will meet the same fault, reports it from the right place.
        pointer_ = savedPointer;
        return nullptr;
    }
    applyProperties(*obj, desc);
    obj->deferred_ = std::make_unique<DeferredContent>(DeferredContent{file_, pointer_, deferringDoc_});
    return obj;
}

// Makes one object and everything below it, without resolving references. templateRoot is what "~"
// will mean for its components; null makes the object its own root. A holder may come back in
// place of the full tree.
std::unique_ptr<SceneObject> SceneLoader::build(const Json& desc, SceneObject* templateRoot, int depth) {
    if (!desc.is_object()) fail("expected an object description");
    if (desc.contains("template")) {
        if (auto holder = deferredInstance(desc)) return holder;
        // A hidden instance that cannot stand as its root alone is built from its whole description.
        if (deferringDoc_ && !deferringFile_.empty() && file_ == deferringFile_)
            if (const std::unique_ptr<Json> full = deferringDoc_->fullDescription(pointerText()))
                return buildFromTemplate(*full, depth);
        return buildFromTemplate(desc, depth);
    }
    std::string name = "Object";
    if (desc.contains("name")) {
        push("name");
        if (!desc["name"].is_string()) fail("expected a string");
        name = desc["name"].get<std::string>();
        pop();
    }
    countPart();
    auto obj = engine_.world().makeDetachedObject(name);
    // A description without a template is its own template root for "~" references.
    SceneObject* root = templateRoot ? templateRoot : obj.get();
    applyProperties(*obj, desc);
    // Components come before children, yet may refer to them: the reference is only recorded now
    // and looked up after the tree is complete.
    if (desc.contains("components")) {
        push("components");
        addComponents(*obj, desc["components"], root);
        pop();
    }
    if (desc.contains("children")) {
        push("children");
        addChildren(*obj, desc["children"], root, depth);
        pop();
    }
    return obj;
}

std::unique_ptr<SceneObject> SceneLoader::buildFromTemplate(const Json& desc, int depth) {
    push("template");
    if (!desc["template"].is_string()) fail("expected a template path");
    // Checked before loading, because a template that contains itself would otherwise recurse
    // until the stack ran out.
    if (depth >= kMaxTemplateDepth) fail("templates nested more than 16 deep (a template that contains itself?)");
    const std::string path = desc["template"].get<std::string>();
    std::string error;
    auto prefab = engine_.assets().load<Prefab>(path, error);
    if (!prefab) fail("template cannot be loaded: " + error);
    pop();

    // Build the template's own tree with its own file and pointer for error messages.
    const std::string savedFile = file_;
    std::vector<std::string> savedPointer;
    // Swapping with an empty vector stores the instance's pointer and clears the current one
    // together; the second swap below puts it back.
    savedPointer.swap(pointer_);
    file_ = prefab->file.empty() ? path : prefab->file;
    const Json& inner = prefab->root.contains("root") ? prefab->root["root"] : prefab->root;
    if (prefab->root.contains("root")) push("root");
    // The null root makes "~" inside the template mean the template's own root, not that of the
    // object around it.
    std::unique_ptr<SceneObject> obj = build(inner, nullptr, depth + 1);
    file_ = savedFile;
    pointer_.swap(savedPointer);

    // Instance settings: the root's own properties, then overrides and extra children.
    if (desc.contains("name")) {
        push("name");
        if (!desc["name"].is_string()) fail("expected a string");
        // The name is set separately because applyProperties accepts the key but does not apply
        // it.
        obj->setName(desc["name"].get<std::string>());
        pop();
    }
    applyProperties(*obj, desc);
    // Overrides come before the instance's own components and children, so their paths and
    // "Type#n" indexes refer to what the template supplied and do not shift when the instance adds
    // more.
    if (desc.contains("overrides")) {
        push("overrides");
        applyOverrides(*obj, desc["overrides"]);
        pop();
    }
    if (desc.contains("components")) {
        push("components");
        addComponents(*obj, desc["components"], obj.get());
        pop();
    }
    if (desc.contains("children")) {
        push("children");
        addChildren(*obj, desc["children"], obj.get(), depth);
        pop();
    }
    return obj;
}

// Writes only the properties present and leaves the rest alone. This is what lets a template, an
// instance and an override be applied to one object in turn, the last one winning.
void SceneLoader::applyProperties(SceneObject& o, const Json& desc) {
    static const char* known[] = {"name", "tag", "layer", "active", "position", "rotation", "scale",
                                  "components", "children", "template", "overrides"};
    // Unknown keys are refused before anything is written, so a misspelt property is an error and
    // not silently ignored. Some listed keys, such as "children", are handled by the callers.
    for (auto& [key, value] : desc.items()) {
        bool ok = false;
        for (const char* k : known) ok = ok || key == k;
        if (!ok) {
            push(key);
            fail("unknown object property \"" + key + "\"");
        }
    }
    if (desc.contains("tag")) {
        push("tag");
        if (!desc["tag"].is_string()) fail("expected a string");
        o.tag_ = desc["tag"].get<std::string>();
        pop();
    }
    if (desc.contains("layer")) {
        push("layer");
        if (!desc["layer"].is_number_integer() || desc["layer"].get<int>() < 0 || desc["layer"].get<int>() > 31)
            fail("expected a layer number from 0 to 31");
        o.layer_ = desc["layer"].get<int>();
        pop();
    }
    if (desc.contains("active")) {
        push("active");
        if (!desc["active"].is_boolean()) fail("expected true or false");
        o.activeSelf_ = desc["active"].get<bool>();
        pop();
    }
    auto vec = [&](const char* key, Vec3& out) {
        if (!desc.contains(key)) return false;
        push(key);
        detail::readFloats(&out.x, 3, desc[key], *this);
        pop();
        return true;
    };
    Vec3 v;
    if (vec("position", v)) o.transform().setLocalPosition(v);
    if (vec("rotation", v)) o.transform().setLocalEulerAngles(v);
    if (vec("scale", v)) o.transform().setLocalScale(v);
}

void SceneLoader::addComponents(SceneObject& o, const Json& list, SceneObject* templateRoot) {
    if (!list.is_array()) fail("expected an array of components");
    for (size_t i = 0; i < list.size(); ++i) {
        push(std::to_string(i));
        const Json& c = list[i];
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) fail("expected a component {\"type\", \"fields\"}");
        const std::string typeName = c["type"].get<std::string>();
        const TypeInfo* type = engine_.registry().find(typeName);
        // A type may be registered without being a component or without a create function; neither
        // can be made from a file, so both count as unknown.
        if (!type || !type->isComponent || !type->create) {
            push("type");
            fail("unknown component type \"" + typeName + "\"");
        }
        for (auto& [key, value] : c.items())
            if (key != "type" && key != "enabled" && key != "fields") {
                push(key);
                fail("unknown component property \"" + key + "\"");
            }
        countPart();
        Component* comp = o.addComponent(*type);
        if (c.contains("enabled")) {
            push("enabled");
            if (!c["enabled"].is_boolean()) fail("expected true or false");
            comp->enabled_ = c["enabled"].get<bool>();
            pop();
        }
        if (c.contains("fields")) {
            push("fields");
            if (!c["fields"].is_object()) fail("expected an object of field values");
            // deferReference copies these two into each reference, so they must be set for this
            // component before its fields are read.
            holder_ = &o;
            templateRoot_ = templateRoot;
            detail::readFields(*type, type->self(comp), c["fields"], *this);
            pop();
        }
        pop();
    }
}

void SceneLoader::addChildren(SceneObject& o, const Json& list, SceneObject* templateRoot, int depth) {
    if (!list.is_array()) fail("expected an array of objects");
    // Counts levels of children, not objects: siblings share one level. The limit is tested per
    // child, so an empty list at the limit is accepted.
    ++nesting_;
    for (size_t i = 0; i < list.size(); ++i) {
        push(std::to_string(i));
        // Building, hooks and teardown all walk the tree recursively: bound its depth here.
        if (nesting_ > kMaxNesting) fail("objects nested more than " + std::to_string(kMaxNesting) + " deep");
        auto child = build(list[i], templateRoot, depth);
        // The parent is linked only once the child is complete, so during its build the child
        // cannot be reached from above. This is another reason why references wait for resolveAll.
        child->parent_ = &o;
        o.children_.push_back(std::move(child));
        pop();
    }
    --nesting_;
}

void SceneLoader::applyOverrides(SceneObject& root, const Json& overrides) {
    if (!overrides.is_object()) fail("expected an object of overrides by relative path");
    for (auto& [relPath, ov] : overrides.items()) {
        push(relPath);
        // The key "" means the instance's root; any other key, such as "Arm/Hand", is looked up
        // below it.
        SceneObject* target = relPath.empty() ? &root : root.find(relPath);
        if (!target) fail("the template has no object at \"" + relPath + "\"");
        if (!ov.is_object()) fail("expected an object of overridden properties");
        for (auto& [key, value] : ov.items()) {
            if (key == "components" || key == "addComponents") continue;
            if (key != "name" && key != "tag" && key != "layer" && key != "active" && key != "position" && key != "rotation" &&
                key != "scale") {
                push(key);
                fail("unknown override \"" + key + "\"");
            }
        }
        if (ov.contains("name")) {
            push("name");
            if (!ov["name"].is_string()) fail("expected a string");
            target->setName(ov["name"].get<std::string>());
            pop();
        }
        // Works on a copy, since the description is shared and const. "addComponents" has to go
        // because applyProperties would refuse it as unknown; the name has been set already.
        Json props = ov;
        props.erase("components");
        props.erase("addComponents");
        props.erase("name");
        applyProperties(*target, props);
        if (ov.contains("components")) {
            push("components");
            const Json& comps = ov["components"];
            if (!comps.is_object()) fail("expected an object of component overrides by type name");
            for (auto& [key, cov] : comps.items()) {
                push(key);
                // "Type" or "Type#n": the n-th component of that type on the object.
                std::string typeName;
                size_t nth = 0;
                if (!parseComponentKey(key, typeName, nth))
                    fail("expected \"Type\" or \"Type#n\" with n a component index, not \"" + key + "\"");
                const TypeInfo* type = engine_.registry().find(typeName);
                if (!type || !type->isComponent) fail("unknown component type \"" + typeName + "\"");
                Component* comp = nullptr;
                // Only components of the type are counted. For "B#1" on an object with A, B, B,
                // the A is passed over, the first B counts as 0 and the second matches.
                size_t seen = 0;
                for (auto& c : target->components_)
                    if (type->isInstance(c.get()) && seen++ == nth) {
                        comp = c.get();
                        break;
                    }
                if (!comp) fail(target->path() + " in the template has no " + key);
                if (!cov.is_object()) fail("expected {\"enabled\", \"fields\"}");
                if (cov.contains("enabled")) {
                    push("enabled");
                    if (!cov["enabled"].is_boolean()) fail("expected true or false");
                    comp->enabled_ = cov["enabled"].get<bool>();
                    pop();
                }
                if (cov.contains("fields")) {
                    push("fields");
                    if (!cov["fields"].is_object()) fail("expected an object of field values");
                    holder_ = target;
                    // "~" in an override means the instance's root, even when the overridden
                    // component sits deeper in the tree.
                    templateRoot_ = &root;
                    detail::readFields(*type, type->self(comp), cov["fields"], *this);
                    pop();
                }
                pop();
            }
            pop();
        }
        if (ov.contains("addComponents")) {
            push("addComponents");
            addComponents(*target, ov["addComponents"], &root);
            pop();
        }
        pop();
    }
}

// "~" or "~/a/b" starts at the template root, "/Root/a/b" at a root object, and anything else at
// the object holding the reference. A form like "~a" gives null, which resolveAll reports.
SceneObject* SceneLoader::resolvePath(const Pending& p) const {
    const std::string& path = p.path;
    if (path[0] == '~') {
        if (!p.templateRoot) return nullptr;
        if (path.size() == 1) return p.templateRoot;
        if (path[1] != '/') return nullptr;
        return p.templateRoot->find(std::string_view(path).substr(2));
    }
    if (path[0] == '/') {
        // "/Root/Arm/Hand" splits into the root name "Root" and the tail "Arm/Hand"; "/Root" has
        // an empty tail and means the root itself.
        std::string_view rest = std::string_view(path).substr(1);
        const size_t slash = rest.find('/');
        const std::string_view rootName = rest.substr(0, slash);
        const std::string_view tail = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        // The roots being built are tried before the world, as they may not be live yet. Where
        // several share a name, the first one that contains the tail is taken.
        if (auto it = rootsByName_.find(rootName); it != rootsByName_.end())
            for (SceneObject* r : it->second) {
                SceneObject* found = tail.empty() ? r : r->find(tail);
                if (found) return found;
            }
        return engine_.world().findByPath(path);
    }
    return p.holder ? p.holder->find(path) : nullptr;
}

void SceneLoader::resolveAll(const std::vector<SceneObject*>& roots) {
    std::vector<Pending> pending;
    // The list is taken over before any lookup, so a hidden instance built during resolving can
    // fill or clear pending_ without disturbing this loop.
    pending.swap(pending_);
    struct RootsInScope {
        const std::vector<SceneObject*>* saved;
        explicit RootsInScope(const std::vector<SceneObject*>& r) : saved(rootsBeingResolved) { rootsBeingResolved = &r; }
        // Restoring in the destructor covers a failed reference too, and lets a nested call hand
        // back the outer call's roots.
        ~RootsInScope() { rootsBeingResolved = saved; }
    } scope(roots);

    // By name, in order: a path names its root, and scanning every root for every reference
    // would make loading quadratic in the number of roots.
    rootsByName_.clear();
    for (SceneObject* r : roots) rootsByName_[r->name()].push_back(r);
    for (const Pending& p : pending) {
        SceneObject* target = resolvePath(p);
        if (!target) throw SceneError(p.file, p.pointer, "no object at \"" + p.path + "\"");
        std::string err = p.assign(target);
        if (!err.empty()) throw SceneError(p.file, p.pointer, err);
    }
}

// ---- describing live objects (copies of live objects) ------------------------------------------

namespace {

Json describeValue(const ValueType& type, void* addr, const SceneObject& root, const TypeRegistry& registry) {
    // Writes references in the forms resolvePath reads. Objects inside the copied tree become "~"
    // paths, so a copy refers to its own parts and not to the original's; objects outside keep
    // their full path.
    auto refPath = [&](const SceneObject* o) -> Json {
        if (!o) return nullptr;
        if (o == &root) return "~";
        if (o->isDescendantOf(&root)) {
            std::string rel;
            // Built from the target upwards: for Hand inside Arm, rel becomes "/Hand", then
            // "/Arm/Hand", giving "~/Arm/Hand".
            for (const SceneObject* x = o; x != &root; x = x->parent()) rel = "/" + x->name() + rel;
            return "~" + rel;
        }
        return o->path();
    };
    switch (type.kind()) {
        case ValueKind::ObjectRef:
            return refPath(type.object(addr));
        case ValueKind::ComponentRef: {
            Component* c = type.component(addr);
            if (!c) return nullptr;
            Json p = refPath(&c->object());
            // A component is written as its object's path, a colon and the type name, such as
            // "~/Arm:Light".
            return p.get<std::string>() + ":" + c->type().name;
        }
        case ValueKind::List: {
            Json out = Json::array();
            for (size_t i = 0; i < type.size(addr); ++i) out.push_back(describeValue(*type.element(), type.at(addr, i), root, registry));
            return out;
        }
        case ValueKind::Record: {
            Json out = Json::object();
            if (const TypeInfo* info = registry.record(type))
                for (auto& f : info->fields) out[f.name] = describeValue(*f.type, f.address(addr), root, registry);
            return out;
        }
        case ValueKind::Events: {
            // The general form is written first, then each target is replaced by a path relative
            // to the copied root. This relies on entry i of the output standing for binding i.
            Json out = type.write(addr, registry);
            const EventList* list = type.events(addr);
            for (size_t i = 0; i < list->bindings.size(); ++i) out[i]["target"] = refPath(list->bindings[i].target.get());
            return out;
        }
        default:
            return type.write(addr, registry);
    }
}

Json describeObject(const SceneObject& o, const SceneObject& root) {
    // A deferred holder has only its root's properties, so without this a copy of a hidden
    // instance would lack its components and children.
    o.ensureBuilt();
    const Vec3 p = o.transform().localPosition(), s = o.transform().localScale(), r = o.transform().localEulerAngles();
    Json d = {{"name", o.name()}, {"tag", o.tag()}, {"layer", o.layer()}, {"active", o.activeSelf()},
              {"position", {p.x, p.y, p.z}}, {"rotation", {r.x, r.y, r.z}}, {"scale", {s.x, s.y, s.z}}};
    Json comps = Json::array();
    for (auto& c : o.components()) {
        // Components waiting to be destroyed are left out, as are such children below, so a copy
        // does not revive them.
        if (c->destroyQueued()) continue;
        const TypeInfo& t = c->type();
        Json fields = Json::object();
        for (auto& f : t.fields)
            fields[f.name] = describeValue(*f.type, f.address(t.self(c.get())), root, o.engine().registry());
        comps.push_back({{"type", t.name}, {"enabled", c->enabled()}, {"fields", fields}});
    }
    d["components"] = comps;
    Json kids = Json::array();
    for (auto& ch : o.children())
        if (!ch->destroyQueued()) kids.push_back(describeObject(*ch, root));
    d["children"] = kids;
    return d;
}

}  // namespace

Json SceneLoader::describeTree(const SceneObject& root) { return describeObject(root, root); }

}  // namespace velmora
