// Reading the ad-unit settings.
#include "ads/ad_unit_settings.h"

#include "platform/core/engine.h"

namespace velmora {

// Turns the JSON settings file into optional values, where an unset one tells the caller that the
// file gave nothing usable. A file that cannot be read, or whose root is not an object, ends the
// load early with everything unset. After that each key stands alone: a wrong type or an unknown
// name is logged and the loop goes on to the next key.
AdUnitSettings AdUnitSettings::load(Engine& e) {
    AdUnitSettings s;
    Json doc;
    try {
        doc = e.assets().readJson(kAdUnitSettingsFile);
    } catch (const SceneError& err) {
        e.log().warning(std::string(err.what()) + "; the ad units stay as the scene set them");
        return s;
    }
    if (!doc.is_object()) {
        e.log().error(std::string(kAdUnitSettingsFile) + ": /: expected an object; using the test ad units");
        return s;
    }
    auto bad = [&](const std::string& key, const char* what) {
        e.log().error(std::string(kAdUnitSettingsFile) + ": /" + key + ": expected " + what + "; the scene's value stays");
    };
    for (auto& [key, value] : doc.items()) {
        std::optional<std::string>* text = key == "PackageName"            ? &s.PackageName
                            : key == "BannerID"             ? &s.BannerID
                            : key == "RewardedVideoId"      ? &s.RewardedVideoId
                            : key == "NorixRewardedVideoID" ? &s.NorixRewardedVideoID
                                                            : nullptr;
        if (text) {
            if (value.is_string()) *text = value.get<std::string>();
            else bad(key, "a string");
        } else if (key == "InterstitialIds") {
            bool ok = value.is_array();
            if (ok)
                for (const Json& v : value) ok = ok && v.is_string();
            // The list is taken whole or not at all: ["a", 5] leaves the setting unset, while an
            // empty list passes the check and is stored as a set, empty list.
            if (ok) s.InterstitialIds = value.get<std::vector<std::string>>();
            else bad(key, "a list of strings");
        } else {
            e.log().warning(std::string(kAdUnitSettingsFile) + ": /" + key + ": unknown setting, ignored");
        }
    }
    return s;
}

}  // namespace velmora
