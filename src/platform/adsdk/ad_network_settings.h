// The simulated ad network's settings, as written after --ads: comma-separated key=value with
// fill, latency, fail, showfail, video and close (docs/ads.md). Parsed once at start-up; a bad
// setting is one error line and the run does not start.
#pragma once

#include <set>
#include <string>

namespace velmora {

struct AdNetworkSettings {
    double fill = 1.0;                // share of loads that fill, 0..1
    double latency = 0.5;             // real seconds before an initialise or a load answers
    std::set<std::string> fail;       // ad units whose loads always fail
    std::set<std::string> showfail;   // ad units whose shows always fail
    double video = 15.0;              // a rewarded video's length, seconds
    double close = 3.0;               // seconds before a full-screen ad's close control works
};

// Parses `text` ("" gives the defaults). Returns false with `error` set to one line naming the
// setting and what it expects.
bool parseAdNetworkSettings(const std::string& text, AdNetworkSettings& out, std::string& error);

}  // namespace velmora
