// A mixer: a tree of groups ("Master" and its children), each with a volume in decibels, and
// exposed float parameters that name a group's volume ("Music" -> the Music group). Sources
// route into one group; a group's gain is the product of the gains up to the root. Read from
// JSON files under assets/audio/ (format in docs/audio.md). Main thread only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/asset.h"
#include "platform/core/value_type.h"

namespace velmora {

class AudioMixer : public Asset {
public:
    static constexpr float kSilentDb = -80.0f;  // at or below this a group is silent
    static constexpr float kMaxDb = 20.0f;      // volumes are clamped to [kSilentDb, kMaxDb]

    struct Group {
        std::string name;
        int parent = -1;  // index into groups(); -1 for the root
        float volumeDb = 0.0f;
    };

    // Builds a mixer from its JSON description. On a fault returns null with `error` set to
    // "<file>: <JSON pointer>: <reason>".
    static std::shared_ptr<AudioMixer> fromJson(const Json& doc, const std::string& file, std::string& error);

    // Index of the group called `name`, or -1. Group 0 is the root.
    int findGroup(std::string_view name) const;
    const std::vector<Group>& groups() const { return groups_; }
    // Volume of group `index` in dB (clamped to [kSilentDb, kMaxDb]); out-of-range indices are ignored.
    void setGroupVolume(int index, float db);
    // Linear gain of group `index`: the product of 10^(dB/20) from it up to the root, 0 when any
    // of them is at kSilentDb; 0 for an unknown index.
    float effectiveGain(int index) const;

    // Sets the exposed parameter `name` (a group volume in dB). False, with nothing changed,
    // for an unknown name or a value that is not a finite number.
    bool setFloat(const std::string& name, float value);
    // Reads the exposed parameter `name` into *out (when out is not null); false for an unknown name.
    bool getFloat(const std::string& name, float* out) const;
    // Exposed parameter names, sorted.
    std::vector<std::string> parameterNames() const;

    // 10^(dB/20), and 0 at or below kSilentDb.
    static float dbToGain(float db);

private:
    std::vector<Group> groups_;
    std::map<std::string, int, std::less<>> parameters_;  // name -> group index
};

}  // namespace velmora
