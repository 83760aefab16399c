// Parsing of the simulated ad network's settings.
#include "platform/adsdk/ad_network_settings.h"

#include <cmath>
#include <cstdlib>
#include <string_view>

namespace velmora {

namespace {

// Reads comma-separated settings such as fill=0.5,latency=2,fail=a+b into an AdNetworkSettings.
// parseAdNetworkSettings cuts the text into items and hands each value to parseNumber or
// parseUnits, whose false result becomes an error message naming the item. Values gather in a
// local object that is handed over only at the end, so a failed parse leaves the caller's settings
// as they were.
bool parseNumber(const std::string& s, double& out) {
    if (s.empty() || s.find_first_of("xXnNiI") != std::string::npos) return false;  // no hex, inf or nan
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    // The end check refuses trailing characters, as in 2s, and isfinite refuses a figure too large
    // for a double, such as 1e999.
    return end == s.c_str() + s.size() && std::isfinite(out);
}

// "a+b+c" into its non-empty identifiers; false on an empty one.
bool parseUnits(const std::string& s, std::set<std::string>& out) {
    size_t start = 0;
    for (;;) {
        const size_t plus = s.find('+', start);
        const std::string unit = s.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
        // Refuses an empty value as well as +a, a+ and a++b. Units read before the empty one stay
        // in the set, but the caller drops its local settings on failure.
        if (unit.empty()) return false;
        out.insert(unit);
        if (plus == std::string::npos) return true;
        start = plus + 1;
    }
}

}  // namespace

bool parseAdNetworkSettings(const std::string& text, AdNetworkSettings& out, std::string& error) {
    AdNetworkSettings s;
    size_t start = 0;
    // After a trailing comma start equals the text's size, so the loop runs once more and refuses
    // the empty item. An empty text skips the loop and yields the defaults.
    while (start <= text.size() && !text.empty()) {
        const size_t comma = text.find(',', start);
        const std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const size_t eq = item.find('=');
        auto bad = [&](const std::string& what) {
            error = "--ads " + text + ": " + (item.empty() ? std::string("empty setting") : item) + ": " + what;
            return false;
        };
        if (eq == std::string::npos || eq == 0) return bad("expected key=value (keys: fill, latency, fail, showfail, video, close)");
        // Only the first equals sign splits the item; later ones stay in the value.
        const std::string key = item.substr(0, eq), value = item.substr(eq + 1);
        double n = 0;
        if (key == "fill") {
            if (!parseNumber(value, n) || n < 0 || n > 1) return bad("expected a share from 0 to 1");
            s.fill = n;
        } else if (key == "latency" || key == "video" || key == "close") {
            // Up to a day: a bigger figure is a typing slip, not a test.
            if (!parseNumber(value, n) || n < 0 || n > 86400) return bad("expected seconds (0 to 86400)");
            (key == "latency" ? s.latency : key == "video" ? s.video : s.close) = n;
        } else if (key == "fail" || key == "showfail") {
            // A repeated list key adds to its set, so fail=a,fail=b names both units, whereas a
            // repeated number key keeps the last value.
            if (!parseUnits(value, key == "fail" ? s.fail : s.showfail)) return bad("expected ad-unit identifiers joined by '+'");
        } else {
            return bad("unknown key " + key + " (keys: fill, latency, fail, showfail, video, close)");
        }
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    out = std::move(s);
    return true;
}

}  // namespace velmora
