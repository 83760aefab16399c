// Command-line parsing.
#include "platform/host/host_options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace velmora {

// Walks argv once from left to right and fills the caller's HostOptions flag by flag. An argument
// is first split into a flag and an optional inline value; the matching branch then fetches its
// value through small lambdas that share the loop index, converts it with the strict parsers below
// and stores it. The first bad argument stops the walk with one error line, and fields set before
// it keep their new values. The usage text is written by hand, so a new flag needs both a branch
// and a line here.
const char* hostUsage() {
    return "usage: velmora [--headless | --offscreen] [--scene NAME] [--prefs PATH] [--pref KEY=VALUE]...\n"
           "               [--script PATH] [--trace PATH|-] [--frames N] [--seconds S] [--dt S] [--seed N]\n"
           "               [--size WxH] [--offline] [--ads SETTINGS] [--screenshot PATH] [--autoplay [N]]\n"
           "               [--debug-draw] [--describe [TYPE]] [--assets DIR] [--help] [--version]\n"
           "\n"
           "  --headless          no window, GPU or sound; fixed step per frame\n"
           "  --offscreen         rendering without a display; fixed step per frame\n"
           "  --scene NAME        first scene (default Splash)\n"
           "  --prefs PATH        preferences store file (default: the user's data folder)\n"
           "  --pref KEY=VALUE    write an int (or a float when VALUE has a '.') before the first scene\n"
           "  --script PATH       run an automation script (docs/automation.md)\n"
           "  --trace PATH|-      write JSON-lines trace events to PATH or standard output\n"
           "  --frames N          stop after N frames\n"
           "  --seconds S         stop after S unscaled seconds\n"
           "  --dt S              seconds per frame in the fixed-step hosts (default 1/60)\n"
           "  --seed N            seed of the random generator\n"
           "  --size WxH          screen size in pixels (default 720x1280)\n"
           "  --offline           the network is unreachable from the start\n"
           "  --ads SETTINGS      configure the simulated ad network\n"
           "  --screenshot PATH   save a PNG of the last frame (offscreen and desktop)\n"
           "  --autoplay [N]      let the game play itself (N rounds)\n"
           "  --debug-draw        draw developer markers and debug lines (offscreen and desktop)\n"
           "  --describe [TYPE]   print the registered types as JSON and exit; --describe frame\n"
           "                      prints the frame's steps and handlers in the order they run\n"
           "  --assets DIR        asset folder (default: ../assets beside the binary, else ./assets)\n"
           "\n"
           "exit status: 0 normal end, 2 bad arguments, 3 script error or failed expect,\n"
           "             4 a scene, prefab or asset file refused, 1 anything else\n";
}

namespace {

// Accepts the text only if from_chars consumes all of it: "12x" stops at the x and fails, as do a
// leading space, a '+' and a number too large for T. For an unsigned T a '-' fails too. `out` may
// already be written when this returns false, so callers parse into a local first.
template <class T>
bool parseInteger(std::string_view s, T& out) {
    if (s.empty()) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

bool parseReal(const std::string& s, double& out) {
    // strtod would read "0x10", "inf" and "nan"; each contains an x or an n, so this test stops
    // them before the conversion.
    if (s.empty() || s.find_first_of("xXnN") != std::string::npos) return false;  // no hex, inf or nan
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    // The end pointer catches trailing text such as "1.5s", and isfinite catches overflow: "1e999"
    // converts to infinity and is refused.
    return end == s.c_str() + s.size() && std::isfinite(out);
}

// Splits at the first '=', and a '.' in the value picks the type: "coins=5" gives the int 5,
// "volume=0.5" the float 0.5. "x=1e3" has no '.', so it is tried as an integer and refused.
bool parsePref(const std::string& text, PrefAssignment& out) {
    const size_t eq = text.find('=');
    if (eq == std::string::npos || eq == 0) return false;
    out.key = text.substr(0, eq);
    const std::string v = text.substr(eq + 1);
    if (v.find('.') != std::string::npos) {
        double d;
        // The bound lies just under the largest float, so the cast below cannot overflow. `d` is
        // read only after parseReal has succeeded and set it.
        if (!parseReal(v, d) || std::fabs(d) > 3.4e38) return false;
        out.value = static_cast<float>(d);
        return true;
    }
    int i;
    if (!parseInteger(v, i)) return false;
    out.value = i;
    return true;
}

}  // namespace

// Expects `o` to hold its defaults on entry, since flags not given leave their fields alone. A
// repeated flag overwrites the earlier value, except --pref, which appends.
bool parseHostOptions(int argc, const char* const* argv, HostOptions& o, std::string& error) {
    // Needed because the default mode, Desktop, differs from both flags: without it the first mode
    // flag would already look like a conflict. Repeating the same flag is accepted.
    bool modeGiven = false;
    for (int i = 1; i < argc; ++i) {
        std::string flag = argv[i];
        std::optional<std::string> inlineValue;  // --flag=value
        if (flag.rfind("--", 0) == 0)
            if (size_t eq = flag.find('='); eq != std::string::npos) {
                // The value has to be copied before the flag is cut short. Splitting at the first
                // '=' keeps "coins=5" whole in --pref=coins=5.
                inlineValue = flag.substr(eq + 1);
                flag = flag.substr(0, eq);
            }
        // Advancing the captured `i` makes the outer loop skip the argument used as a value. A
        // following argument that starts with "--" is not taken, so such a value needs the
        // --flag=value form; a single dash passes, as in --trace -. An inline value may be empty
        // (--scene=), which is why branches test for that themselves.
        auto value = [&](std::string& out) {
            if (inlineValue) {
                out = *inlineValue;
                return true;
            }
            if (i + 1 >= argc || std::string_view(argv[i + 1]).rfind("--", 0) == 0) {
                error = flag + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        // An optional value: the next argument unless it is another flag.
        auto optionalValue = [&](std::string& out) {
            if (inlineValue) out = *inlineValue;
            else if (i + 1 < argc && std::string_view(argv[i + 1]).rfind("--", 0) != 0) out = argv[++i];
        };
        // Returns false so that a branch can set the error and leave in one statement.
        auto bad = [&](const std::string& v, const char* what) {
            error = flag + " " + v + ": expected " + what;
            return false;
        };
        auto noValue = [&] {
            if (!inlineValue) return true;
            error = flag + " takes no value";
            return false;
        };
        // Fresh for each argument, so that after optionalValue an empty `v` means no count was
        // given.
        std::string v;

        if (flag == "--headless" || flag == "--offscreen") {
            if (!noValue()) return false;
            const HostMode m = flag == "--headless" ? HostMode::Headless : HostMode::Offscreen;
            if (modeGiven && o.mode != m) {
                error = "--headless and --offscreen cannot be combined";
                return false;
            }
            o.mode = m;
            modeGiven = true;
        } else if (flag == "--scene") {
            if (!value(v)) return false;
            if (v.empty()) return bad(v, "a scene name");
            o.scene = v;
        } else if (flag == "--prefs") {
            if (!value(v)) return false;
            if (v.empty()) return bad(v, "a file path");
            o.prefsPath = v;
        } else if (flag == "--pref") {
            if (!value(v)) return false;
            PrefAssignment p;
            if (!parsePref(v, p)) return bad(v, "KEY=VALUE with an int, or a float written with a '.'");
            o.prefs.push_back(std::move(p));
        } else if (flag == "--script") {
            if (!value(v)) return false;
            if (v.empty()) return bad(v, "a file path");
            o.scriptPath = v;
        } else if (flag == "--trace") {
            if (!value(v)) return false;
            if (v.empty()) return bad(v, "a file path or -");
            o.tracePath = v;
        } else if (flag == "--frames") {
            long long n;
            if (!value(v)) return false;
            // Zero is accepted and differs from leaving the flag out, which keeps the optional
            // unset.
            if (!parseInteger(v, n) || n < 0) return bad(v, "a whole number of frames (0 or more)");
            o.frames = n;
        } else if (flag == "--seconds") {
            double s;
            if (!value(v)) return false;
            if (!parseReal(v, s) || s < 0) return bad(v, "a number of seconds (0 or more)");
            o.seconds = s;
        } else if (flag == "--dt") {
            double s;
            if (!value(v)) return false;
            // Below a microsecond a run would take forever to reach any time at all.
            if (!parseReal(v, s) || s < 1e-6 || s > 1) return bad(v, "seconds per frame, from 0.000001 to 1");
            o.dt = s;
        } else if (flag == "--seed") {
            uint64_t n;
            if (!value(v)) return false;
            // The unsigned type makes the parser itself refuse "-1".
            if (!parseInteger(v, n)) return bad(v, "a non-negative integer");
            o.seed = n;
        } else if (flag == "--size") {
            if (!value(v)) return false;
            // For "720x1280" x is 3, leaving "720" and "1280". "720x1280x2" fails because the
            // second part, "1280x2", is not a whole integer.
            const size_t x = v.find('x');
            int w = 0, h = 0;
            if (x == std::string::npos || !parseInteger(std::string_view(v).substr(0, x), w) ||
                !parseInteger(std::string_view(v).substr(x + 1), h) || w < 1 || h < 1 || w > 16384 || h > 16384)
                return bad(v, "WIDTHxHEIGHT in pixels, such as 720x1280");
            // Stored only once both numbers have passed, so a refused size changes neither field.
            o.width = w;
            o.height = h;
        } else if (flag == "--offline") {
            if (!noValue()) return false;
            o.offline = true;
        } else if (flag == "--ads") {
            if (!value(v)) return false;
            // This parser is handed `error` directly, so bad() is not used here.
            if (!parseAdNetworkSettings(v, o.ads, error)) return false;
        } else if (flag == "--screenshot") {
            if (!value(v)) return false;
            if (v.empty()) return bad(v, "a file path");
            o.screenshotPath = v;
        } else if (flag == "--debug-draw") {
            if (!noValue()) return false;
            o.debugDraw = true;
        } else if (flag == "--autoplay") {
            o.autoplay = true;
            optionalValue(v);
            // With no count, autoplayCount is left as it was, -1 by default.
            if (!v.empty()) {
                int n;
                if (!parseInteger(v, n) || n < 0) return bad(v, "a count (0 or more) or nothing");
                o.autoplayCount = n;
            }
        } else if (flag == "--describe") {
            o.describe = true;
            // The name is stored unchecked; whether such a type exists is not decided during
            // parsing.
            optionalValue(o.describeType);
        } else if (flag == "--assets") {
            if (!value(v)) return false;
            if (v.empty()) return bad(v, "a folder");
            o.assetRoot = v;
        } else if (flag == "--help" || flag == "-h") {
            // Parsing goes on after this, so a bad argument later in the line still makes the
            // whole parse fail.
            o.help = true;
        } else if (flag == "--version") {
            o.version = true;
        } else if (flag.rfind("-", 0) == 0) {
            // Must stay after the known flags, or it would swallow -h. An inline value was already
            // cut off, so --foo=3 is reported as --foo.
            error = "unknown option " + flag + " (see --help)";
            return false;
        } else {
            error = "unexpected argument " + flag + " (see --help)";
            return false;
        }
    }
    return true;
}

}  // namespace velmora
