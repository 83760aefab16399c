// The command line: every flag's accepted forms land in HostOptions, and each kind of bad
// argument gives one error line naming the flag (the host exits 2 on it).
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "platform/host/host_options.h"

namespace velmora {
namespace {

// Command lines are written as plain strings, split at white space behind a program name, and
// passed to parseHostOptions as argc and argv. Accepted lines are paired with a function that
// inspects the filled HostOptions; refused lines are paired with text that the error must contain.
// Both tables start from a fresh HostOptions for each row, so no row depends on another. Because
// of the splitting, a value with a space in it cannot be expressed here.
std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out{"velmora"};
    std::istringstream in(line);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

bool parse(const std::string& line, HostOptions& o, std::string& error) {
    auto w = words(line);
    std::vector<const char*> argv;
    // Taken by reference because argv keeps pointers into these strings; a copy would leave them
    // dangling after each pass. No null pointer is added at the end, so the parser has to go by
    // the count.
    for (auto& s : w) argv.push_back(s.c_str());
    return parseHostOptions(static_cast<int>(argv.size()), argv.data(), o, error);
}

TEST(HostOptions, AcceptedForms) {
    struct Case {
        const char* line;
        std::function<void(const HostOptions&)> check;
    };
    const Case cases[] = {
        {"", [](const HostOptions& o) {
             EXPECT_EQ(o.mode, HostMode::Desktop);
             EXPECT_EQ(o.scene, "Splash");
             // With no flag the path is unset, which is not the same as an empty path.
             EXPECT_FALSE(o.prefsPath);
             EXPECT_DOUBLE_EQ(o.dt, 1.0 / 60.0);
             EXPECT_EQ(o.width, 720);
             EXPECT_EQ(o.height, 1280);
             EXPECT_FALSE(o.frames || o.seconds || o.autoplay || o.describe);
         }},
        {"--headless --scene Sandbox --frames 0 --seconds 2.5 --dt 0.02 --seed 18446744073709551615 --size 100x200",
         [](const HostOptions& o) {
             EXPECT_EQ(o.mode, HostMode::Headless);
             EXPECT_EQ(o.scene, "Sandbox");
             EXPECT_EQ(o.frames, 0);
             EXPECT_EQ(o.seconds, 2.5);
             EXPECT_EQ(o.dt, 0.02);
             // This is 2^64 - 1, the largest seed. Reading it through a signed integer or a double
             // would refuse or change it.
             EXPECT_EQ(o.seed, UINT64_MAX);
             EXPECT_EQ(o.width, 100);
             EXPECT_EQ(o.height, 200);
         }},
        {"--pref a=3 --pref b.c=-2.5 --pref d.e=-7", [](const HostOptions& o) {
             // An assertion, because the lines below index into the list and must not run on a
             // shorter one. The entries keep the order of the command line.
             ASSERT_EQ(o.prefs.size(), 3u);
             EXPECT_EQ(o.prefs[0].key, "a");
             // std::get throws when the variant holds another type, so this checks that "3" became
             // an int as well as its value.
             EXPECT_EQ(std::get<int>(o.prefs[0].value), 3);
             EXPECT_EQ(o.prefs[1].key, "b.c");
             EXPECT_EQ(std::get<float>(o.prefs[1].value), -2.5f);
             EXPECT_EQ(std::get<int>(o.prefs[2].value), -7);  // a '.' in the key does not make a float
         }},
        {"--pref k=.5 --pref n=0", [](const HostOptions& o) {
             ASSERT_EQ(o.prefs.size(), 2u);
             EXPECT_EQ(std::get<float>(o.prefs[0].value), 0.5f);  // a '.' makes a float
             EXPECT_EQ(std::get<int>(o.prefs[1].value), 0);
         }},
        {"--trace=- --prefs=:memory: --script s.txt --offline --ads fill=0.5,latency=2 --assets fx", [](const HostOptions& o) {
             // This row mixes both ways to give a value: joined with '=' as here, or as the next
             // word as for --script.
             EXPECT_EQ(o.tracePath, "-");
             EXPECT_EQ(o.prefsPath, ":memory:");
             EXPECT_EQ(o.scriptPath, "s.txt");
             EXPECT_TRUE(o.offline);
             EXPECT_EQ(o.ads.fill, 0.5);
             EXPECT_EQ(o.ads.latency, 2);
             EXPECT_EQ(o.assetRoot, "fx");
         }},
        // Every key of --ads; units joined by '+'; the keys not given keep their defaults.
        {"--ads fail=unit-a+unit-b,showfail=unit-c,video=4.5,close=0", [](const HostOptions& o) {
             // Units land in a set, so their order does not matter and a repeated one counts once.
             // The '-' inside a name does not split it.
             EXPECT_EQ(o.ads.fail, (std::set<std::string>{"unit-a", "unit-b"}));
             EXPECT_EQ(o.ads.showfail, (std::set<std::string>{"unit-c"}));
             EXPECT_EQ(o.ads.video, 4.5);
             EXPECT_EQ(o.ads.close, 0);
             EXPECT_EQ(o.ads.fill, 1);
             EXPECT_EQ(o.ads.latency, 0.5);
         }},
        // Optional values: taken unless the next word is a flag.
        {"--autoplay --describe", [](const HostOptions& o) {
             EXPECT_TRUE(o.autoplay);
             // The count stays at -1 when none is given, so whether the flag was present has to be
             // read from autoplay itself.
             EXPECT_EQ(o.autoplayCount, -1);
             EXPECT_TRUE(o.describe);
             EXPECT_EQ(o.describeType, "");
         }},
        {"--autoplay 3 --describe Camera --offscreen --debug-draw", [](const HostOptions& o) {
             EXPECT_TRUE(o.debugDraw);
             EXPECT_EQ(o.autoplayCount, 3);
             EXPECT_EQ(o.describeType, "Camera");
             EXPECT_EQ(o.mode, HostMode::Offscreen);
         }},
    };
    for (const Case& c : cases) {
        HostOptions o;
        std::string error;
        // Stops the test at the first refused line, since checking half-filled options would only
        // add misleading failures.
        ASSERT_TRUE(parse(c.line, o, error)) << c.line << ": " << error;
        c.check(o);
    }
}

TEST(HostOptions, BadArgumentsNameTheFlag) {
    // Some rows sit just past a limit: 99999999999 does not fit a 32-bit int, 0.0000001 is a tenth
    // of the smallest dt, and "0x10" means width 0 and height 10, not a hexadecimal number.
    // "--scene --headless" shows that a flag is not swallowed as the value of the one before it.
    const std::pair<const char*, const char*> cases[] = {
        {"--headless --offscreen", "--headless and --offscreen cannot be combined"},
        {"--fast", "unknown option --fast"},
        {"Sandbox", "unexpected argument Sandbox"},
        {"--scene", "--scene needs a value"},
        {"--scene --headless", "--scene needs a value"},
        {"--frames -1", "--frames -1: expected a whole number"},
        {"--frames 2.5", "--frames 2.5: expected"},
        {"--seconds nan", "--seconds nan: expected"},
        {"--dt 0", "--dt 0: expected seconds per frame"},
        {"--dt 2", "--dt 2: expected"},
        {"--dt 0.0000001", "--dt 0.0000001: expected seconds per frame, from 0.000001 to 1"},
        {"--seed -3", "--seed -3: expected"},
        {"--size 720", "--size 720: expected WIDTHxHEIGHT"},
        {"--size 0x10", "--size 0x10: expected"},
        {"--pref Count", "--pref Count: expected KEY=VALUE"},
        {"--pref =3", "--pref =3: expected"},
        {"--pref a=three", "--pref a=three: expected"},
        {"--pref a=1e5", "--pref a=1e5: expected"},
        {"--pref a=99999999999", "--pref a=99999999999: expected"},
        {"--pref a=1.5x", "--pref a=1.5x: expected"},
        {"--pref a==1", "--pref a==1: expected"},
        {"--autoplay many", "--autoplay many: expected"},
        {"--offline=yes", "--offline takes no value"},
        {"--ads fill=1.5", "--ads fill=1.5: fill=1.5: expected a share from 0 to 1"},
        {"--ads fill=half", "fill=half: expected a share"},
        {"--ads latency=-1", "latency=-1: expected seconds"},
        {"--ads video=inf", "video=inf: expected seconds"},
        {"--ads close=", "close=: expected seconds"},
        {"--ads fill=1,,latency=1", "empty setting: expected key=value"},
        {"--ads fill=1,", "empty setting"},
        {"--ads speed=2", "speed=2: unknown key speed"},
        {"--ads latency", "latency: expected key=value"},
        {"--ads fail=a++b", "fail=a++b: expected ad-unit identifiers joined by '+'"},
        {"--ads showfail=", "showfail=: expected ad-unit identifiers"},
        {"--debug-draw=1", "--debug-draw takes no value"},
    };
    for (auto& [line, want] : cases) {
        HostOptions o;
        std::string error;
        EXPECT_FALSE(parse(line, o, error)) << line;
        // A substring match, so a row may quote the whole message or just the part that matters to
        // it.
        EXPECT_NE(error.find(want), std::string::npos) << line << " gave: " << error;
        // A line break would split what must be reported as one error line.
        EXPECT_EQ(error.find('\n'), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace velmora
