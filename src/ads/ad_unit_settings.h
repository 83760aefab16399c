// The ad-unit identifiers and the store identifier, read from assets/config/ads.json. Only the
// keys the file holds are set; the others keep the components' defaults (neutral test units of
// our own). A bad value is one log line and the default stays, so a run always has units.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace velmora {

class Engine;

inline constexpr const char* kAdUnitSettingsFile = "config/ads.json";

// The defaults: test units that the simulated network serves.
inline constexpr const char* kDefaultPackageName = "com.quillmarsh.velmora";
inline constexpr const char* kTestBannerUnit = "velmora-test-banner";
inline constexpr const char* kTestRewardedUnit = "velmora-test-rewarded";
inline constexpr const char* kTestStandaloneRewardedUnit = "velmora-test-rewarded-standalone";
inline constexpr const char* kTestInterstitialUnit = "velmora-test-interstitial-1";

struct AdUnitSettings {
    std::optional<std::string> PackageName, BannerID, RewardedVideoId, NorixRewardedVideoID;
    std::optional<std::vector<std::string>> InterstitialIds;

    static AdUnitSettings load(Engine& engine);
};

}  // namespace velmora
