// Scripts: parse errors name their line, time passes only in the timed commands, pointer
// gestures reach the input in the documented frames, expects compare as documented and every
// failure stops the script with a traced event and one "file:line: why" message.
#include <memory>

#include "host_test_support.h"
#include "platform/host/host_backend.h"
#include "platform/host/script.h"

namespace velmora::test {
namespace {

// Checks script text in two stages: parseScript and parseScriptValue are called directly for
// commands, values and error text, then whole scripts are played against the fixture world.
// Playing goes through run(), which builds a ScriptRunner and alternates beforeFrame, an engine
// frame and afterFrame until the runner stops asking for frames. Results are read back from
// fixture members: runner for the error text, events for the traced JSON and log for what a scene
// object saw of the pointer. World, trace and log live as long as the test, so effects of one
// script carry over to the next.
TEST(ScriptParse, ErrorsNameTheLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"# comment\n\nclik /A", "t.txt:3: unknown command \"clik\""},
        {"wait", "t.txt:1: expected: wait SECONDS"},
        {"wait -1", "expected seconds (0 to 86400), not -1"},
        {"frames 1.5", "expected a number of frames (0 or more), not 1.5"},
        {"click", "expected: click SEL"},
        {"click /A extra", "expected: click SEL"},
        {"click /A//B", "selector /A//B: empty object name"},
        {"drag /A /B", "expected: drag SEL SEL2 SECONDS"},
        {"pointer down 10", "expected: pointer down|move X Y"},
        {"pointer sideways", "expected: pointer down X Y"},
        {"touch down -1 0 0", "expected a touch id, not -1"},
        {"button Jump sideways", "expected down or up, not sideways"},
        {"online maybe", "expected yes or no"},
        {"expect /A =~ 3", "expected a comparison (== != < <= > >=), not =~"},
        {"expect /A == maybe", "expected a number, true, false, null or a double-quoted string, not maybe"},
        {"expect /A is visible", "expected active or inactive"},
        {"expect pref K", "expected: expect pref KEY OP VALUE"},
        {"expect log flag", "expect log takes a double-quoted text"},
        {"expect timescale == \"fast\"", "expect timescale compares with a number"},
        {"expect /A", "expected: expect SEL OP VALUE"},
        {"expect /A == \"open", "unterminated quote"},
        {"expect /A == \"a\\\"", "unterminated quote"},
        // Keys come from one table; time spans are bounded.
        {"key", "expected: key NAME"},
        {"key Foo", "unknown key \"Foo\" (keys: A-Z, 0-9, Left, Right, Up, Down, Space, Return, Escape, Backspace)"},
        {"key \"\"", "unknown key \"\""},
        {"keydown F13", "unknown key \"F13\""},
        {"keyup AB", "unknown key \"AB\""},
        {"wait 86401", "expected seconds (0 to 86400), not 86401"},
        {"hold /A 1e9", "expected seconds (0 to 86400), not 1e9"},
        {"drag /A /B 100000", "expected seconds (0 to 86400), not 100000"},
    };
    for (auto& [text, want] : cases) {
        std::string error;
        EXPECT_FALSE(parseScript(text, "t.txt", error)) << text;
        EXPECT_NE(error.find(want), std::string::npos) << text << " gave: " << error;
    }
    std::string error;
    // The adjacent literals join into six lines that cover a trailing comment, quoted arguments
    // with spaces and escaped quotes.
    auto ok = parseScript("# all of these parse\nwait 0.5 # trailing comment\naxis \"Mouse X\" -0.5\n"
                          "click \"/Main Camera\"\nexpect \"/Main Camera\".depth == 0\nexpect /A.b == \"say \\\"hi\\\" # not a comment\"\n",
                          "t.txt", error);
    ASSERT_TRUE(ok) << error;
    // The comment line gives no command, which leaves wait, axis, click and two expects. This must
    // be an ASSERT because the indexing below needs all five.
    ASSERT_EQ(ok->commands.size(), 5u);
    EXPECT_EQ(ok->commands[0].line, 2);
    EXPECT_EQ(ok->commands[1].name, "Mouse X");
    EXPECT_EQ(ok->commands[2].selectors[0].path, "/Main Camera");
    // Inside quotes a # is ordinary text, and the stored value has lost its outer quotes and
    // backslashes.
    EXPECT_EQ(ok->commands[4].value, "say \"hi\" # not a comment");
}

TEST(ScriptParse, KeyNamesTakeTheTablesSpelling) {
    std::string error;
    // Key names match in any case but are stored in the table's spelling, so later code can
    // compare them exactly. The wait sits on the upper bound: 86400 is accepted, while 86401 is
    // refused in the table above.
    auto script = parseScript("key space\nkeydown a\nkeyup 7\nkey BACKSPACE\nkey Return\nwait 86400\n", "t.txt", error);
    ASSERT_TRUE(script) << error;
    std::vector<std::string> names;
    for (const ScriptCommand& c : script->commands) names.push_back(c.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Space", "A", "7", "Backspace", "Return", ""}));
}

TEST(ScriptValues, ParseAsDocumented) {
    // The dump shows a number's kind as well as its value: 3 stays an integer, while 1e3 comes
    // back as the float 1000.0.
    const std::pair<const char*, const char*> cases[] = {
        {"3", "3"}, {"-7", "-7"}, {"0.5", "0.5"}, {"1e3", "1000.0"}, {"true", "true"}, {"null", "null"},
        {"\"a b\"", "\"a b\""}, {"\"\"", "\"\""}, {"\"q\\\"q\"", "\"q\\\"q\""},
        {"3000000000", "3000000000.0"},  // beyond int: a float
        {"nan", "error"}, {"inf", "error"}, {"0x10", "error"}, {"True", "error"}, {"abc", "error"}, {"\"a\\n\"", "error"},
    };
    for (auto& [token, want] : cases) {
        std::string error;
        auto v = parseScriptValue(token, error);
        // A failed parse is turned into the bare word error. A parsed string cannot be mistaken
        // for it, since its dump carries quotes.
        EXPECT_EQ(v ? v->dump() : std::string("error"), want) << token;
    }
}

// Several scripts can be run in one test: each successful parse replaces the runner, while the
// backend and the recorded events carry on.
class ScriptRunTest : public HostWorldTest {
protected:
    // How a run ended, and how many engine frames were really run, which is fewer than the script
    // asks for when it stops early.
    struct Outcome {
        ScriptRunner::State state;
        int frames;
    };

    ScriptRunTest() {
        e->trace().setCallback([this](const Json& ev) { events.push_back(ev); });
        // log only borrows the component, so it is usable while /Level2 exists.
        log = at("/Level2").addComponent<PointerLog>();
    }

    // Runs `text` as the host loop does.
    Outcome run(const std::string& text) {
        std::string error;
        auto script = parseScript(text, "t.txt", error);
        EXPECT_TRUE(script) << error;
        // EXPECT_TRUE does not leave the function, and ASSERT cannot be used in one that returns a
        // value, so this check keeps the empty result from being dereferenced below.
        if (!script) return {ScriptRunner::State::Failed, 0};
        // The runner is kept in a member so that the caller can still ask for its error after the
        // loop has ended.
        runner = std::make_unique<ScriptRunner>(*e, *backend, std::move(*script), env);
        int frames = 0;
        for (;;) {
            // Commands that take no time are carried out inside this call. A script made only of
            // them therefore reaches its end with no frame run.
            const ScriptRunner::State st = runner->beforeFrame();
            if (st != ScriptRunner::State::NeedFrame) return {st, frames};
            const FrameClock c = backend->nextFrame();
            // The commands' input has to be fed before this point to be seen in this frame, and
            // afterFrame may only follow once the frame is done.
            e->frame(c.dt, c.realNow);
            runner->afterFrame();
            ++frames;
        }
    }
    std::vector<Json> eventsNamed(const std::string& ev) const {
        std::vector<Json> out;
        for (const Json& j : events)
            if (j["ev"] == ev) out.push_back(j);
        // These are copies, so they stay valid when events is cleared for the next script.
        return out;
    }

    // The step of 1/60 s is what the frame counts in the tests rest on: wait 0.5 is 0.5 * 60 = 30
    // frames, and 0.1 s is 6.
    std::unique_ptr<HostBackend> backend = makeHeadlessBackend(1.0 / 60.0);
    std::unique_ptr<ScriptRunner> runner;
    std::vector<Json> events;
    PointerLog* log = nullptr;
};

TEST_F(ScriptRunTest, TimePassesOnlyInTimedCommands) {
    // The last row strings together commands that must all finish without a frame. A gesture such
    // as click only queues its input there, and the frames that deliver it are left to later
    // commands.
    const std::pair<const char*, int> cases[] = {
        {"wait 0.5", 30},
        {"wait 0", 0},
        {"frames 7", 7},
        {"hold /Ui/Play 0.1", 6},
        {"drag /Ui/Off /Ui/Yes 0.1", 6},
        {"click /Ui/Play\nkey Space\ninspect /Ui\nprefs\nexpect /Ui is active\npointer down 1 2\naxis Turn 1\nonline no", 0},
    };
    for (auto& [text, frames] : cases) {
        const Outcome o = run(text);
        EXPECT_EQ(o.state, ScriptRunner::State::Finished) << text << ": " << runner->error();
        EXPECT_EQ(o.frames, frames) << text;
    }
    // Left behind by online no in the last row: the setting outlasts the script that made it.
    EXPECT_EQ(e->app().reachability(), Reachability::None);
    const Outcome quit = run("frames 2\nquit\nframes 5");
    EXPECT_EQ(quit.state, ScriptRunner::State::Quit);
    // The five frames after quit are not run.
    EXPECT_EQ(quit.frames, 2);
}

TEST_F(ScriptRunTest, GesturesReachTheInputInTheirFrames) {
    // UI points: /Ui/Off (100,200), /Ui/Play (100,400), /Ui/Yes (100,600).
    const Outcome o = run("click /Ui/Play\nframes 2\ndrag /Ui/Off /Ui/Yes 0.05\nframes 1\nhold /Ui/Play 0.04\nframes 1\n"
                          "click /Ui/Off\npress /Ui/Yes\nframes 2");
    ASSERT_EQ(o.state, ScriptRunner::State::Finished) << runner->error();
    // The drag covers 400 units of y in 3 steps, so y goes 200, 333.3, 466.7, 600, logged without
    // the fraction. The hold of 0.04 s is 2.4 frames and is rounded up to 3, so its release lands
    // in f10. The last press would be released in f13, which is not run.
    EXPECT_EQ(log->events, (std::vector<std::string>{
                               "f1 down 100,400", "f2 up 100,400",                                 // click
                               "f3 down 100,200", "f4 move 100,333", "f5 move 100,466",            // drag, a move a frame
                               "f6 move 100,600", "f6 up 100,600",                                 // ... ends on SEL2
                               "f7 down 100,400", "f10 up 100,400",                                // hold 0.04 s
                               // a click's up comes first, and a press lasts the frame it went down in
                               "f11 down 100,200", "f12 up 100,200", "f12 down 100,600",
                           }));
}

TEST_F(ScriptRunTest, ExpectsCompareAsDocumented) {
    e->prefs().setInt("Lives", 3);
    // Widened to double, 0.8f is about 0.800000012, so a plain double comparison with 0.8 would
    // fail.
    e->prefs().setFloat("Volume", 0.8f);
    e->log().info("hello world");
    // The flag says whether the expectation holds. Each row is a valid command, so false means a
    // failed expect and not an error: a missing pref is simply unequal to 1, and an inactive
    // object is not gone.
    const std::pair<const char*, bool> cases[] = {
        {"expect pref Lives == 3", true},
        {"expect pref Volume == 0.8", true},  // float precision
        {"expect pref Volume < 0.5", false},
        {"expect pref Gone missing", true},
        {"expect pref Lives missing", false},
        {"expect pref Gone == 1", false},
        {"expect timescale == 1", true},
        {"expect log \"hello\"", true},
        {"expect log \"bye\"", false},
        {"expect /Level1/Stage is inactive", true},  // its own flag is on, its parent's is off
        {"expect /Level2/Stage is active", true},
        {"expect /Level1 is active", false},
        {"expect /Level1 is gone", false},
        {"expect /Level9 is gone", true},
        {"expect /Level1/Nothing is gone", true},
        {"expect Probe is active", true},
        {"expect Probe.speed == 0.1", true},
        {"expect Probe.count == 2.0", true},
        {"expect Probe.count >= 2", true},
        {"expect Probe.count < 2", false},
        {"expect Probe.count == true", false},  // different kinds are unequal
        {"expect Probe.count != \"2\"", true},
        {"expect Probe.mode == \"Busy\"", true},
        {"expect Probe.target == \"/Ui/Play\"", true},
        {"expect Probe.peer != null", true},
        {"expect /Level1/Stage.peer == null", true},
        {"expect Probe.slots[0].name == \"a\"", true},
    };
    for (auto& [text, ok] : cases) {
        // Without this the expect events of earlier rows would be counted too.
        events.clear();
        const Outcome o = run(text);
        EXPECT_EQ(o.state, ok ? ScriptRunner::State::Finished : ScriptRunner::State::Failed) << text;
        const auto expects = eventsNamed("expect");
        ASSERT_EQ(expects.size(), 1u) << text;
        EXPECT_EQ(expects[0]["ok"], ok) << text;
        // "expect " is 7 characters long, so what must be the rest of the line as it was typed,
        // quotes included.
        EXPECT_EQ(expects[0]["what"], std::string(text).substr(7)) << text;
        if (!ok) {
            // rfind with position 0 tests for a prefix, which leaves room for the actual value
            // that follows in the message.
            EXPECT_EQ(runner->error().rfind("t.txt:1: expect failed: " + std::string(text).substr(7), 0), 0u) << runner->error();
        }
    }
}

TEST_F(ScriptRunTest, FailuresStopTheScriptWithOneTracedEvent) {
    const std::pair<const char*, const char*> cases[] = {
        {"expect Probe.count == 2\nexpect Probe.count > 5\nframes 3", "t.txt:2: expect failed: Probe.count > 5 (actual 2)"},
        {"frames 1\nclick /Nope\nframes 3", "t.txt:2: selector /Nope: no object at /Nope"},
        {"click /Level2", "t.txt:1: /Level2 is not a UI element and there is no main camera"},
        {"inspect Probe.count", "t.txt:1: selector Probe.count names a value, not an object"},
        {"expect Probe.mode < 3", "t.txt:1: cannot order a string against a number"},
        {"expect Probe.offset == 1", "t.txt:1: the selection is an array ([1.0,2.0,3.0])"},
        {"screenshot out.png", "t.txt:1: screenshots need --offscreen or the desktop host"},
    };
    // The click on /Level2 needs this: with a main camera, an object outside the UI could still be
    // given a screen point.
    at("/Main Camera").setActive(false);
    for (auto& [text, want] : cases) {
        events.clear();
        const Outcome o = run(text);
        EXPECT_EQ(o.state, ScriptRunner::State::Failed) << text;
        // Only the second row runs a frame before it fails. If the script went on after the
        // failure, its frames 3 would push the count past 1.
        EXPECT_LE(o.frames, 1) << text;
        EXPECT_EQ(runner->error().rfind(want, 0), 0u) << text << " gave: " << runner->error();
        // A failed expect is its own record; anything else is an error event carrying the message.
        const auto errors = eventsNamed("error");
        // The expected text decides which kind of record to look for, so a new row for a failed
        // expect must contain these words.
        if (std::string(want).find("expect failed") != std::string::npos) {
            EXPECT_TRUE(errors.empty()) << text;
        } else {
            ASSERT_EQ(errors.size(), 1u) << text;
            EXPECT_EQ(errors[0]["msg"], runner->error());
        }
    }
}

TEST_F(ScriptRunTest, InspectAndPrefsTraceTheirFields) {
    SceneObject& level = at("/Level2");
    level.transform().setLocalEulerAngles({0, 90, 0});
    level.transform().setLocalScale({2, 2, 2});
    at("/Level2/Stage").transform().setLocalPosition({1, 0, 0});
    e->prefs().setInt("Lives", 3);
    e->prefs().setFloat("Volume", 0.8f);
    ASSERT_EQ(run("inspect Probe\ninspect /Level2\nprefs").state, ScriptRunner::State::Finished) << runner->error();

    const auto inspects = eventsNamed("inspect");
    ASSERT_EQ(inspects.size(), 2u);
    Json stage = inspects[0];
    // Probe selects a component, and inspect reports the object that holds it.
    EXPECT_EQ(stage["path"], "/Level2/Stage");
    EXPECT_EQ(stage["name"], "Stage");
    EXPECT_EQ(stage["tag"], "Untagged");
    EXPECT_EQ(stage["active"], true);
    EXPECT_EQ(stage["activeInHierarchy"], true);
    EXPECT_EQ(stage["localPosition"], Json::parse("[1.0, 0.0, 0.0]"));
    // World values go through the parent: rotated a quarter turn about +Y and scaled by 2.
    ASSERT_EQ(stage["position"].size(), 3u);
    // The local offset (1, 0, 0) is scaled to (2, 0, 0), and the quarter turn about +Y takes it to
    // (0, 0, -2). The tolerance absorbs rounding in the rotation.
    EXPECT_NEAR(stage["position"][0].get<double>(), 0, 1e-5);
    EXPECT_NEAR(stage["position"][2].get<double>(), -2, 1e-5);
    EXPECT_NEAR(stage["rotation"][1].get<double>(), 90, 1e-3);
    // Local values leave the parent out, so the 90 degrees seen in rotation do not show here.
    EXPECT_EQ(stage["localRotation"], Json::parse("[0.0, 0.0, 0.0]"));
    EXPECT_EQ(stage["scale"], Json::parse("[2.0, 2.0, 2.0]"));
    EXPECT_EQ(stage["children"], Json::array());
    ASSERT_EQ(stage["components"].size(), 1u);
    const Json probe = stage["components"][0];
    EXPECT_EQ(probe["type"], "Probe");
    EXPECT_EQ(probe["enabled"], true);
    // Enums are written by name and references as paths. The peer refers to a component and
    // appears as the path of its object.
    EXPECT_EQ(probe["fields"], Json::parse(R"({"count": 2, "speed": 0.1, "offset": [1.0, 2.0, 3.0], "mode": "Busy",
        "target": "/Ui/Play", "peer": "/Level1/Stage", "slots": [{"name": "a", "size": 4}, {"name": "b", "size": 5}]})"));
    // Children are listed by name, not path, and only one level deep: Deep under Hidden is absent.
    EXPECT_EQ(inspects[1]["children"], Json::parse(R"(["Stage", "Hidden"])"));
    // This is the component added by the fixture's constructor.
    EXPECT_EQ(inspects[1]["components"][0]["type"], "PointerLog");

    const auto prefs = eventsNamed("prefs");
    ASSERT_EQ(prefs.size(), 1u);
    // All prefs share one event. Volume equals the parsed 0.8, so the trace does not carry the
    // float's widened value.
    EXPECT_EQ(prefs[0]["values"], Json::parse(R"({"Lives": 3, "Volume": 0.8})"));
}

}  // namespace
}  // namespace velmora::test
