// The web addresses the front end opens: the privacy-policy page (main menu and consent panel)
// and the game's page in the app store (rate-us). Both come from the settings file
// assets/config/links.json over built-in defaults; a missing or broken file, or a bad value,
// leaves the default in place with one log line, so a link always leads somewhere.
#pragma once

#include <string>

namespace velmora {

class Engine;

inline constexpr const char* kApplicationId = "com.quillmarsh.velmora";
inline constexpr const char* kLinksFile = "config/links.json";

struct FrontendLinks {
    std::string privacyPolicyUrl = "https://www.quillmarsh.com/privacy-policy.html";
    // Scheme and host of the app store's web pages, without a trailing slash.
    std::string storeHost = "https://apps.quillmarsh.com";

    // storeHost + "/store/apps/details?id=" + the application identifier.
    std::string storePageUrl() const;

    // The settings of kLinksFile over the defaults. Keys: "privacyPolicyUrl" and "storeHost",
    // each an http or https address; anything else is reported and ignored.
    static FrontendLinks load(Engine& engine);
};

}  // namespace velmora
