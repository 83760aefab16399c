// The animator controller reader. It is also the ReadContext through which hook fields are read
// with the type registry's descriptors, so their errors carry the same file and pointer.
#include "platform/anim/controller_reader.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "platform/core/json_text.h"

namespace velmora {

namespace {

// Turns a parsed JSON document into an AnimatorController by recursive descent: read() takes
// parameters, then layers, and each layer takes its states, clips, transitions and hooks. Names
// are resolved to vector indices on the way, so whatever a name can refer to must already be in
// place when the reference is read. The methods share one path stack, pointer_, which At guards
// extend and shrink as the descent enters and leaves values. The first fault throws out of the
// whole descent through fail(), so no partly built controller reaches the caller.
class ControllerReader final : public ReadContext {
public:
    ControllerReader(std::string file, AssetStore& store, const TypeRegistry& registry)
        : file_(std::move(file)), store_(store), registry_(registry) {}

    std::shared_ptr<AnimatorController> read(const Json& doc);

    // ReadContext
    [[noreturn]] void fail(const std::string& reason) override { throw SceneError(file_, pointerText(), reason); }
    // Reached when a hook field wants a scene object. A controller is shared by many animators and
    // is built with no scene at hand, so the reference is refused at the field instead of being
    // queued.
    void deferReference(const std::string&, std::function<std::string(SceneObject*)>) override {
        fail("a controller cannot refer to scene objects");
    }
    // Never returns null: a failed load becomes a SceneError that carries the store's reason and
    // the pointer of the field that named the asset.
    std::shared_ptr<Asset> loadAsset(std::type_index type, const std::string& path) override {
        std::string error;
        auto a = store_.load(type, path, error);
        if (!a) fail("asset \"" + path + "\" cannot be loaded: " + error);
        return a;
    }
    void push(const std::string& token) override { pointer_.push_back(token); }
    void pop() override { pointer_.pop_back(); }
    const TypeRegistry& registry() const override { return registry_; }

private:
    // Enters a member or element for the pointer of errors raised inside it.
    struct At {
        At(ControllerReader& reader, const std::string& token) : r(reader) { r.push(token); }
        At(ControllerReader& reader, size_t index) : r(reader) { r.push(std::to_string(index)); }
        // Also runs while a SceneError unwinds the stack. That loses nothing, because fail() has
        // built the pointer text before it throws.
        ~At() { r.pop(); }
        ControllerReader& r;
    };

    // Guards live at the moment of the call decide the text, so a check made after a guard's scope
    // has closed reports the enclosing value.
    std::string pointerText() const;
    void members(const Json& j, std::initializer_list<const char*> allowed, const char* what);
    const Json& array(const Json& obj, const char* key, bool required, bool nonEmpty);
    std::string name(const Json& obj, const char* key);
    // A number >= 0, or `fallback` when absent.
    float number(const Json& obj, const char* key, float fallback);
    bool boolean(const Json& obj, const char* key, bool fallback);

    AnimatorLayer layer(const Json& j, AnimatorController& c);
    void state(const Json& j, AnimatorState& s, const AnimatorLayer& layer, const AnimatorController& c);
    AnimationClip clip(const Json& j);
    AnimationTrack track(const Json& j, const AnimationClip& clip);
    Vec4 keyValue(const Json& j, TrackProperty property);
    ClipEvent event(const Json& j, const AnimationClip& clip);
    std::vector<AnimatorTransition> transitions(const Json& list, const AnimatorLayer& layer, const AnimatorController& c);
    std::shared_ptr<StateHook> hook(const Json& j);

    std::string file_;
    // Held by reference, like the registry below, so both must outlive the reader.
    AssetStore& store_;
    const TypeRegistry& registry_;
    // Tokens from the document root down to the value being read, for example layers, 0, states,
    // 2, clip. Each push needs its pop, or later errors would point to the wrong place.
    std::vector<std::string> pointer_;
};

// A namespace-scope object, because array() returns a reference: an absent optional list then
// reads as zero elements without the caller testing for it.
const Json kEmptyArray = Json::array();

std::string ControllerReader::pointerText() const { return jsonPointerText(pointer_); }

// Comes first for each object the reader takes apart. It establishes that j is an object, which
// the later contains() and [] calls rely on, and it turns a misspelt optional member into an error
// instead of a silently used default.
void ControllerReader::members(const Json& j, std::initializer_list<const char*> allowed, const char* what) {
    if (!j.is_object()) fail(std::string("expected ") + what);
    for (auto& item : j.items()) {  // no structured binding: clang before 16 cannot capture one
        const std::string& key = item.key();
        if (std::any_of(allowed.begin(), allowed.end(), [&](const char* a) { return key == a; })) continue;
        std::string list;
        for (const char* a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
        // Adds the offending key, so the error points to the unknown member itself and not to the
        // object around it.
        At at(*this, key);
        fail("unknown member \"" + key + "\" (expected: " + list + ")");
    }
}

// The result refers into obj or to kEmptyArray, so obj must stay alive while it is used. A missing
// member is reported at the parent, since there is no value to point to; a wrong type or a
// forbidden empty list is reported at the member.
const Json& ControllerReader::array(const Json& obj, const char* key, bool required, bool nonEmpty) {
    if (!obj.contains(key)) {
        if (required) fail(std::string("missing \"") + key + "\"");
        return kEmptyArray;
    }
    const Json& a = obj[key];
    if (!a.is_array() || (nonEmpty && a.empty())) {
        At at(*this, key);
        fail(nonEmpty ? "expected a non-empty array" : "expected an array");
    }
    return a;
}

std::string ControllerReader::name(const Json& obj, const char* key) {
    // The presence test has to precede the lookup: [] on a const Json does not insert an absent
    // key and must not be given one.
    if (!obj.contains(key)) fail(std::string("missing \"") + key + "\"");
    At at(*this, key);
    const Json& v = obj[key];
    if (!v.is_string() || v.get<std::string>().empty()) fail("expected a non-empty string");
    return v.get<std::string>();
}

// The fallback is returned unchecked and covers only an absent member. A member that is present
// with null or a string is an error, while zero is accepted.
float ControllerReader::number(const Json& obj, const char* key, float fallback) {
    if (!obj.contains(key)) return fallback;
    At at(*this, key);
    const Json& v = obj[key];
    if (!v.is_number() || !std::isfinite(v.get<double>())) fail("expected a number");
    const float f = v.get<float>();
    if (f < 0) fail("expected a number >= 0");
    return f;
}

bool ControllerReader::boolean(const Json& obj, const char* key, bool fallback) {
    if (!obj.contains(key)) return fallback;
    At at(*this, key);
    if (!obj[key].is_boolean()) fail("expected true or false");
    return obj[key].get<bool>();
}

std::shared_ptr<AnimatorController> ControllerReader::read(const Json& doc) {
    members(doc, {"parameters", "layers"}, "a controller object {\"parameters\", \"layers\"}");
    auto c = std::make_shared<AnimatorController>();
    {
        // array() adds the key to the pointer itself when it fails, so the guard for the list is
        // opened only after the call. The other way round, an error would read
        // /parameters/parameters.
        const Json& params = array(doc, "parameters", false, false);
        At at(*this, "parameters");
        for (size_t i = 0; i < params.size(); ++i) {
            At el(*this, i);
            const Json& p = params[i];
            members(p, {"name", "type", "default"}, "a parameter {\"name\", \"type\", \"default\"}");
            AnimatorParameter param;
            param.name = name(p, "name");
            // Checked before the push, so the parameter is compared with the earlier ones only.
            // Names must be unique because conditions find their parameter by name and keep just
            // the index.
            if (c->findParameter(param.name) >= 0) {
                At n(*this, "name");
                fail("a second parameter named \"" + param.name + "\"");
            }
            if (p.contains("type") && p["type"] != "bool") {
                At t(*this, "type");
                fail("expected \"bool\" (the only parameter type)");
            }
            param.defaultValue = boolean(p, "default", false);
            c->parameters.push_back(std::move(param));
        }
    }
    // Layers come after the parameters since their transitions look parameters up in c. The order
    // of the two members in the file does not matter.
    const Json& layers = array(doc, "layers", true, true);
    At at(*this, "layers");
    for (size_t i = 0; i < layers.size(); ++i) {
        At el(*this, i);
        c->layers.push_back(layer(layers[i], *c));
        // Only an absent name is empty here, as name() refuses "". The index counts from 0, so an
        // unnamed second layer becomes "Layer 1".
        if (c->layers.back().name.empty()) c->layers.back().name = "Layer " + std::to_string(i);
        // The bound k + 1 leaves out the layer just added. Generated names take part too: if the
        // first layer is called "Layer 1" and the second has no name, the second is refused as a
        // duplicate.
        for (size_t k = 0; k + 1 < c->layers.size(); ++k)
            if (c->layers[k].name == c->layers.back().name) {
                At n(*this, "name");
                fail("a second layer named \"" + c->layers.back().name + "\"");
            }
        c->hasIKPass = c->hasIKPass || c->layers.back().ikPass;
    }
    return c;
}

AnimatorLayer ControllerReader::layer(const Json& j, AnimatorController& c) {
    members(j, {"name", "defaultState", "ikPass", "states", "anyState"},
            "a layer {\"name\", \"defaultState\", \"ikPass\", \"states\", \"anyState\"}");
    AnimatorLayer l;
    if (j.contains("name")) l.name = name(j, "name");
    l.ikPass = boolean(j, "ikPass", false);
    // Required and non-empty, so the default index 0 of defaultState refers to a real state.
    const Json& states = array(j, "states", true, true);
    {
        // Names first, so that transitions may lead to states written further down.
        At at(*this, "states");
        for (size_t i = 0; i < states.size(); ++i) {
            At el(*this, i);
            members(states[i], {"name", "clip", "transitions", "hooks"},
                    "a state {\"name\", \"clip\", \"transitions\", \"hooks\"}");
            AnimatorState s;
            s.name = name(states[i], "name");
            if (l.findState(s.name) >= 0) {
                At n(*this, "name");
                fail("a second state named \"" + s.name + "\" in this layer");
            }
            // States are added in file order, so l.states[i] matches states[i] in the second pass
            // below. Nothing may be inserted or reordered between the two.
            l.states.push_back(std::move(s));
        }
    }
    // Without this member defaultState stays 0, the first state in the file.
    if (j.contains("defaultState")) {
        const std::string d = name(j, "defaultState");
        l.defaultState = l.findState(d);
        if (l.defaultState < 0) {
            At at(*this, "defaultState");
            fail("no state named \"" + d + "\" in this layer");
        }
    }
    {
        At at(*this, "states");
        for (size_t i = 0; i < states.size(); ++i) {
            At el(*this, i);
            // The vector no longer grows at this point, so the reference to l.states[i] stays
            // valid while state() searches the same layer for transition targets.
            state(states[i], l.states[i], l, c);
        }
    }
    const Json& any = array(j, "anyState", false, false);
    At at(*this, "anyState");
    l.anyState = transitions(any, l, c);
    return l;
}

// Fills in a state whose name is already set. It does not call members(), because layer() has
// checked the same object in its first pass.
void ControllerReader::state(const Json& j, AnimatorState& s, const AnimatorLayer& layer, const AnimatorController& c) {
    // With no clip the state keeps a default AnimationClip: length 0, not looping, speed 1, no
    // tracks or events.
    if (j.contains("clip")) {
        At at(*this, "clip");
        s.clip = clip(j["clip"]);
    }
    {
        // The block closes the "transitions" guard before the hooks are read; otherwise hook
        // errors would be placed under /transitions.
        const Json& list = array(j, "transitions", false, false);
        At at(*this, "transitions");
        s.transitions = transitions(list, layer, c);
    }
    const Json& hooks = array(j, "hooks", false, false);
    At at(*this, "hooks");
    for (size_t i = 0; i < hooks.size(); ++i) {
        At el(*this, i);
        s.hooks.push_back(hook(hooks[i]));
    }
}

AnimationClip ControllerReader::clip(const Json& j) {
    members(j, {"length", "loop", "speed", "tracks", "events"},
            "a clip {\"length\", \"loop\", \"speed\", \"tracks\", \"events\"}");
    AnimationClip c;
    // Must be set before the tracks and events, which receive this half-built clip and compare
    // their times with its length.
    c.length = number(j, "length", 0);
    c.loop = boolean(j, "loop", false);
    // number() has already refused negative lengths, so this catches a length that is 0 or absent.
    // A loop needs a pass of some duration to repeat.
    if (c.loop && c.length <= 0) {
        At at(*this, "loop");
        fail("a looping clip needs a \"length\" above 0");
    }
    c.speed = number(j, "speed", 1);
    {
        const Json& tracks = array(j, "tracks", false, false);
        At at(*this, "tracks");
        for (size_t i = 0; i < tracks.size(); ++i) {
            At el(*this, i);
            c.tracks.push_back(track(tracks[i], c));
        }
    }
    const Json& events = array(j, "events", false, false);
    At at(*this, "events");
    for (size_t i = 0; i < events.size(); ++i) {
        At el(*this, i);
        c.events.push_back(event(events[i], c));
    }
    // Events may be written in any order, unlike track keys. The stable sort keeps file order
    // among equal times: events A at 0.5, B at 0.2 and C at 0.5 become B, A, C.
    std::stable_sort(c.events.begin(), c.events.end(), [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    return c;
}

AnimationTrack ControllerReader::track(const Json& j, const AnimationClip& clip) {
    members(j, {"path", "property", "interpolation", "keys"}, "a track {\"path\", \"property\", \"interpolation\", \"keys\"}");
    AnimationTrack t;
    if (j.contains("path")) {
        At at(*this, "path");
        // Does not go through name(), because the empty string is a valid path here.
        if (!j["path"].is_string()) fail("expected a relative path of child names (\"\" for the animator's own object)");
        t.path = j["path"].get<std::string>();
    }
    static const std::pair<const char*, TrackProperty> kProperties[] = {
        {"localPosition", TrackProperty::LocalPosition}, {"localEulerAngles", TrackProperty::LocalEulerAngles},
        {"localScale", TrackProperty::LocalScale},       {"color", TrackProperty::Color},
        {"alpha", TrackProperty::Alpha},                 {"active", TrackProperty::Active},
    };
    const std::string prop = name(j, "property");
    auto found = std::find_if(std::begin(kProperties), std::end(kProperties), [&](auto& p) { return prop == p.first; });
    if (found == std::end(kProperties)) {
        At at(*this, "property");
        fail("unknown property \"" + prop + "\" (expected localPosition, localEulerAngles, localScale, color, alpha or active)");
    }
    t.property = found->second;
    // The default depends on the property, so the property has to be known first. Active is an
    // on/off value with nothing to blend between, hence Step.
    t.interpolation = t.property == TrackProperty::Active ? KeyInterpolation::Step : KeyInterpolation::Linear;
    if (j.contains("interpolation")) {
        At at(*this, "interpolation");
        const Json& v = j["interpolation"];
        if (v == "step") t.interpolation = KeyInterpolation::Step;
        else if (v == "linear" && t.property != TrackProperty::Active) t.interpolation = KeyInterpolation::Linear;
        else if (v == "linear") fail("active keys are always \"step\"");
        else fail("expected \"linear\" or \"step\"");
    }
    const Json& keys = array(j, "keys", true, true);
    At at(*this, "keys");
    for (size_t i = 0; i < keys.size(); ++i) {
        At el(*this, i);
        members(keys[i], {"time", "value"}, "a key {\"time\", \"value\"}");
        TrackKey k;
        // Tested separately because number() would otherwise take a forgotten time as 0.
        if (!keys[i].contains("time")) fail("missing \"time\"");
        k.time = number(keys[i], "time", 0);
        // A time equal to the length is allowed. For a clip of length 0, only keys at time 0 pass.
        if (k.time > clip.length) {
            At tm(*this, "time");
            fail("beyond the clip's length of " + Json(clip.length).dump() + " s");
        }
        // Equal times are allowed and make a jump. With keys at 0, 1, 1 and 2,
        // AnimationTrack::sample blends towards the second key just before 1 and returns the third
        // key's value at exactly 1. The order itself matters because sample() uses a binary
        // search.
        if (!t.keys.empty() && k.time < t.keys.back().time) {
            At tm(*this, "time");
            fail("keys must come in time order");
        }
        if (!keys[i].contains("value")) fail("missing \"value\"");
        // Lives until the end of this pass of the loop, so errors raised inside keyValue() end in
        // /value. It is destroyed before el, which keeps the pops in reverse order of the pushes.
        At v(*this, "value");
        k.value = keyValue(keys[i]["value"], t.property);
        t.keys.push_back(k);
    }
    return t;
}

// Packs a key's JSON value into a Vec4 in the layout described at TrackKey; components the
// property does not use are 0.
Vec4 ControllerReader::keyValue(const Json& j, TrackProperty property) {
    switch (property) {
        case TrackProperty::LocalPosition:
        case TrackProperty::LocalEulerAngles:
        case TrackProperty::LocalScale: {
            Vec3 v;
            // Writes three floats starting at x, which relies on Vec3 storing x, y and z next to
            // each other.
            detail::readFloats(&v.x, 3, j, *this);
            return Vec4(v, 0);
        }
        case TrackProperty::Color: {
            float c[4] = {1, 1, 1, 1};
            // Alpha may be left out: [1, 0.5, 0] is read as three floats and keeps the preset
            // alpha, giving (1, 0.5, 0, 1). Any other shape is read as four.
            detail::readFloats(c, j.is_array() && j.size() == 3 ? 3 : 4, j, *this);
            return Vec4(c[0], c[1], c[2], c[3]);
        }
        case TrackProperty::Alpha: return Vec4(detail::readNumber(j, *this), 0, 0, 0);
        case TrackProperty::Active:
            if (!j.is_boolean()) fail("expected true or false");
            return Vec4(j.get<bool>() ? 1.0f : 0.0f, 0, 0, 0);
    }
    return Vec4(0);
}

ClipEvent ControllerReader::event(const Json& j, const AnimationClip& clip) {
    members(j, {"time", "op", "arg"}, "an event {\"time\", \"op\", \"arg\"}");
    ClipEvent e;
    if (!j.contains("time")) fail("missing \"time\"");
    e.time = number(j, "time", 0);
    if (e.time > clip.length) {
        At at(*this, "time");
        fail("beyond the clip's length of " + Json(clip.length).dump() + " s");
    }
    e.op = name(j, "op");
    if (j.contains("arg")) {
        At at(*this, "arg");
        const Json& a = j["arg"];
        // The JSON type picks the type stored in arg, so 3 is stored as an int and 3.0 as a float.
        // An integer outside the 32-bit range, such as 3000000000, falls through to the float
        // branch and may lose digits. Null and an absent arg both leave the default OpArg.
        if (a.is_boolean()) e.arg = a.get<bool>();
        else if (a.is_number_integer() && a.get<double>() >= -2147483648.0 && a.get<double>() <= 2147483647.0) e.arg = a.get<int>();
        else if (a.is_number() && std::isfinite(a.get<double>())) e.arg = a.get<float>();
        else if (a.is_string()) e.arg = a.get<std::string>();
        else if (!a.is_null()) fail("expected a bool, a number, a string or null");
    }
    return e;
}

// Serves both a state's own list and the layer's anyState list; the caller has already put the
// list's key on the pointer. Targets and parameters are looked up by name here and kept as
// indices, so the layer's state names and c.parameters must be complete.
std::vector<AnimatorTransition> ControllerReader::transitions(const Json& list, const AnimatorLayer& layer,
                                                              const AnimatorController& c) {
    std::vector<AnimatorTransition> out;
    for (size_t i = 0; i < list.size(); ++i) {
        At el(*this, i);
        const Json& j = list[i];
        members(j, {"to", "conditions", "exitTime"}, "a transition {\"to\", \"conditions\", \"exitTime\"}");
        AnimatorTransition t;
        const std::string to = name(j, "to");
        t.to = layer.findState(to);
        if (t.to < 0) {
            At at(*this, "to");
            fail("no state named \"" + to + "\" in this layer");
        }
        t.exitTime = boolean(j, "exitTime", false);
        const Json& conds = array(j, "conditions", false, false);
        {
            // Closed before the check after the loop, so that error points to the transition as a
            // whole and not to its conditions.
            At at(*this, "conditions");
            for (size_t k = 0; k < conds.size(); ++k) {
                At ce(*this, k);
                members(conds[k], {"parameter", "equals"}, "a condition {\"parameter\", \"equals\"}");
                TransitionCondition cond;
                const std::string p = name(conds[k], "parameter");
                cond.parameter = c.findParameter(p);
                if (cond.parameter < 0) {
                    At pa(*this, "parameter");
                    fail("no parameter named \"" + p + "\"");
                }
                // Makes "equals" mandatory, so the fallback passed on the next line is not used.
                if (!conds[k].contains("equals")) fail("missing \"equals\"");
                cond.equals = boolean(conds[k], "equals", true);
                t.conditions.push_back(cond);
            }
        }
        // Without either it would hold in every frame.
        if (t.conditions.empty() && !t.exitTime) fail("a transition needs \"conditions\" or \"exitTime\": true");
        out.push_back(std::move(t));
    }
    return out;
}

std::shared_ptr<StateHook> ControllerReader::hook(const Json& j) {
    members(j, {"type", "fields"}, "a hook {\"type\", \"fields\"}");
    const std::string typeName = name(j, "type");
    const TypeInfo* info = registry_.find(typeName);
    // Two look-ups: the registry maps the name to a type, and the factory table maps that type to
    // a constructor. An unknown name, a component, or a record that was never registered as a hook
    // all leave make null and share one error.
    const detail::StateHookFactory* make = info && !info->isComponent ? detail::stateHookFactory(info->type) : nullptr;
    if (!make) {
        At at(*this, "type");
        fail("\"" + typeName + "\" is not a registered state hook type");
    }
    void* self = nullptr;
    // The factory sets self to the address of the concrete hook object. The field descriptors
    // belong to that concrete type, so readFields() needs this pointer and not h.get(), whose
    // StateHook address may differ. h owns the object while self is in use.
    std::shared_ptr<StateHook> h = (*make)(self);
    if (j.contains("fields")) {
        At at(*this, "fields");
        if (!j["fields"].is_object()) fail("expected an object of " + typeName + " fields");
        detail::readFields(*info, self, j["fields"], *this);
    }
    return h;
}

}  // namespace

std::shared_ptr<AnimatorController> readAnimatorController(const std::string& file, const Json& doc, AssetStore& store,
                                                           const TypeRegistry& registry) {
    // A new reader for each document, so the pointer starts empty at the root.
    ControllerReader reader(file, store, registry);
    return reader.read(doc);
}

std::shared_ptr<AnimatorController> loadAnimatorController(const std::string& path, AssetStore& store,
                                                           const TypeRegistry& registry, std::string& error) {
    // Covers reading the file as well as building the controller, so a SceneError from either step
    // ends up in error. Other exception types pass through to the caller, and error is left
    // untouched on success.
    try {
        return readAnimatorController(path, store.readJson(path), store, registry);
    } catch (const SceneError& e) {
        error = e.what();
        return nullptr;
    }
}

}  // namespace velmora
