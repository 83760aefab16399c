// Mixer groups, gains and the JSON reader.
#include "platform/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

// Turns a JSON mixer description into a flat vector of groups linked by parent index, then answers
// volume and gain queries from it. The reader walks the tree depth first and stores each group
// ahead of its children, which puts the root at index 0. Any fault is thrown from wherever it is
// found and becomes fromJson's error text, so no half-read mixer is returned. Parameters are
// resolved to group indices while loading, and later volume changes go through those indices.
constexpr int kMaxGroupDepth = 16;

// Holds the state of one read. `pointer` is a stack of the JSON keys leading to the value being
// checked, so every push needs a matching pop on the success path; after a throw the leftovers are
// what fail() has already reported.
struct MixerReader {
    const std::string& file;
    std::vector<std::string> pointer;
    std::vector<AudioMixer::Group> groups;

    struct Fault {
        std::string text;
    };

    // Joins the stack into a JSON pointer: {"root", "children", "1", "name"} is reported as
    // "/root/children/1/name", and an empty stack as "/".
    [[noreturn]] void fail(const std::string& reason) const {
        std::string p;
        for (const auto& token : pointer) p += "/" + token;
        throw Fault{file + ": " + (p.empty() ? "/" : p) + ": " + reason};
    }

    void group(const Json& j, int parent, int depth) {
        if (!j.is_object()) fail("expected a group {\"name\", \"volume\", \"children\"}");
        // The root has depth 0, so depths 0 to 15 are accepted. Checking before the recursion also
        // bounds the call stack for a deeply nested file.
        if (depth >= kMaxGroupDepth) fail("groups nested more than 16 deep");
        for (auto& [key, value] : j.items())
            if (key != "name" && key != "volume" && key != "children") {
                pointer.push_back(key);
                fail("unknown group property \"" + key + "\"");
            }
        AudioMixer::Group g;
        g.parent = parent;
        pointer.push_back("name");
        if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty())
            fail("expected a group name");
        g.name = j["name"].get<std::string>();
        // Names must be unique in the whole tree, not just among siblings, because parameters and
        // findGroup() look a group up by name alone.
        for (const auto& other : groups)
            if (other.name == g.name) fail("a second group named \"" + g.name + "\"");
        pointer.pop_back();
        if (j.contains("volume")) {
            pointer.push_back("volume");
            const Json& v = j["volume"];
            if (!v.is_number() || !std::isfinite(v.get<double>())) fail("expected a volume in decibels");
            // Out-of-range volumes are pulled in rather than refused: -200 becomes -80 and 35
            // becomes 20.
            g.volumeDb = std::clamp(v.get<float>(), AudioMixer::kSilentDb, AudioMixer::kMaxDb);
            pointer.pop_back();
        }
        // The index is taken before the push, so it is the new group's own. Children get this
        // index and not a reference, since their pushes can reallocate `groups`.
        const int self = static_cast<int>(groups.size());
        groups.push_back(g);
        if (j.contains("children")) {
            pointer.push_back("children");
            const Json& list = j["children"];
            if (!list.is_array()) fail("expected an array of groups");
            for (size_t i = 0; i < list.size(); ++i) {
                pointer.push_back(std::to_string(i));
                group(list[i], self, depth + 1);
                pointer.pop_back();
            }
            pointer.pop_back();
        }
    }
};

}  // namespace

float AudioMixer::dbToGain(float db) {
    // The negated test also sends NaN to 0. Above the limit, -20 dB gives 0.1 and 0 dB gives 1.
    if (!(db > kSilentDb)) return 0.0f;
    return std::pow(10.0f, db / 20.0f);
}

std::shared_ptr<AudioMixer> AudioMixer::fromJson(const Json& doc, const std::string& file, std::string& error) {
    MixerReader r{file, {}, {}};
    std::map<std::string, int, std::less<>> parameters;
    try {
        if (!doc.is_object()) r.fail("expected a mixer {\"root\", \"parameters\"}");
        for (auto& [key, value] : doc.items())
            if (key != "root" && key != "parameters") {
                r.pointer.push_back(key);
                r.fail("unknown mixer property \"" + key + "\"");
            }
        r.pointer.push_back("root");
        if (!doc.contains("root")) r.fail("expected the root group");
        // The parent of -1 marks the root and is what ends the walk in effectiveGain().
        r.group(doc["root"], -1, 0);
        r.pointer.pop_back();
        if (doc.contains("parameters")) {
            r.pointer.push_back("parameters");
            const Json& params = doc["parameters"];
            if (!params.is_object()) r.fail("expected an object of parameter name -> group name");
            // Runs after the whole tree is read, so a parameter may name a group at any depth.
            for (auto& [name, target] : params.items()) {
                r.pointer.push_back(name);
                if (!target.is_string()) r.fail("expected the name of a group");
                const std::string g = target.get<std::string>();
                auto it = std::find_if(r.groups.begin(), r.groups.end(), [&](const Group& x) { return x.name == g; });
                if (it == r.groups.end()) r.fail("no group named \"" + g + "\"");
                parameters[name] = static_cast<int>(it - r.groups.begin());
                r.pointer.pop_back();
            }
            r.pointer.pop_back();
        }
    } catch (const MixerReader::Fault& f) {
        error = f.text;
        return nullptr;
    }
    auto mixer = std::make_shared<AudioMixer>();
    mixer->groups_ = std::move(r.groups);
    mixer->parameters_ = std::move(parameters);
    return mixer;
}

int AudioMixer::findGroup(std::string_view name) const {
    for (size_t i = 0; i < groups_.size(); ++i)
        if (groups_[i].name == name) return static_cast<int>(i);
    return -1;
}

void AudioMixer::setGroupVolume(int index, float db) {
    // NaN has to be turned away here because std::clamp would let it through into the stored
    // volume.
    if (index < 0 || index >= static_cast<int>(groups_.size()) || !std::isfinite(db)) return;
    groups_[index].volumeDb = std::clamp(db, kSilentDb, kMaxDb);
}

// With the root and its child both at -20 dB, the child's gain is 0.1 * 0.1 = 0.01. One silent
// ancestor makes the product 0.
float AudioMixer::effectiveGain(int index) const {
    if (index < 0 || index >= static_cast<int>(groups_.size())) return 0.0f;
    float gain = 1.0f;
    // Parents always come before their children, so this walk ends at the root.
    for (int g = index; g >= 0; g = groups_[g].parent) gain *= dbToGain(groups_[g].volumeDb);
    return gain;
}

// A finite value outside the range still succeeds but is stored clamped: after setting 50,
// getFloat() reads 20.
bool AudioMixer::setFloat(const std::string& name, float value) {
    auto it = parameters_.find(name);
    if (it == parameters_.end() || !std::isfinite(value)) return false;
    setGroupVolume(it->second, value);
    return true;
}

bool AudioMixer::getFloat(const std::string& name, float* out) const {
    auto it = parameters_.find(name);
    if (it == parameters_.end()) return false;
    if (out) *out = groups_[it->second].volumeDb;
    return true;
}

std::vector<std::string> AudioMixer::parameterNames() const {
    std::vector<std::string> names;
    for (const auto& [name, group] : parameters_) names.push_back(name);
    return names;
}

}  // namespace velmora
