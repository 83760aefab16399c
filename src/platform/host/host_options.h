// The command line of the velmora binary (docs/automation.md): every flag parsed into one
// settings struct, or one clear error line (exit status 2).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/adsdk/ad_network_settings.h"

namespace velmora {

enum class HostMode { Desktop, Offscreen, Headless };

// A --pref KEY=VALUE: an int, or a float when VALUE has a '.'.
struct PrefAssignment {
    std::string key;
    std::variant<int, float> value;
};

struct HostOptions {
    HostMode mode = HostMode::Desktop;
    std::string scene = "Splash";
    std::optional<std::string> prefsPath;  // unset: the user's data folder
    std::vector<PrefAssignment> prefs;
    std::string scriptPath;                // empty: no script
    std::string tracePath;                 // empty: no trace; "-": standard output
    std::optional<long long> frames;
    std::optional<double> seconds;         // unscaled
    double dt = 1.0 / 60.0;                // seconds per frame in the fixed-step hosts
    uint64_t seed = 0;
    int width = 720, height = 1280;        // pixels
    bool offline = false;
    AdNetworkSettings ads;                 // --ads, parsed
    std::string screenshotPath;
    bool debugDraw = false;                // developer markers drawn (desktop and offscreen)
    bool autoplay = false;
    int autoplayCount = -1;                // -1: --autoplay without N
    bool describe = false;
    std::string describeType;              // empty: every type
    std::string assetRoot;                 // empty: the default asset folder
    bool help = false, version = false;
};

// Parses argv[1..argc-1]. Returns false with `error` set (one line) on a bad argument.
bool parseHostOptions(int argc, const char* const* argv, HostOptions& out, std::string& error);

// The --help text.
const char* hostUsage();

}  // namespace velmora
