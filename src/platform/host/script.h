// Automation scripts (--script): one command a line, `#` comments. A script is parsed and its
// selectors checked before it runs; the runner then executes commands between frames, and
// time passes only in wait, frames, hold and drag. docs/automation.md lists the commands.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/host/script_value.h"
#include "platform/host/selector.h"

namespace velmora {

class Engine;
class HostBackend;

struct ScriptCommand {
    enum class Kind {
        Wait, Frames, Click, Press, Release, Hold, Drag,
        PointerDown, PointerMove, PointerUp, TouchDown, TouchMove, TouchUp,
        Key, KeyDown, KeyUp, Axis, Button, Online, Background, Foreground, Inspect, Place, Prefs, Screenshot,
        ExpectActive, ExpectGone, ExpectValue, ExpectPref, ExpectPrefMissing, ExpectScene, ExpectTimescale, ExpectLog,
        Quit,
    };
    Kind kind;
    int line = 0;
    std::string text;                // the command as written, without a comment
    std::vector<Selector> selectors;
    std::vector<double> numbers;     // seconds, frames, coordinates, touch ids, axis values
    std::string name;                // key, axis, button, pref key, scene, path or log text
    bool flag = false;               // button down, online yes, expect active
    CompareOp op = CompareOp::Eq;
    Json value;                      // the VALUE of an expect
};

struct Script {
    std::string file;  // for messages: "file:line: ..."
    std::vector<ScriptCommand> commands;
};

// Parses a whole script. Returns nullopt with `error` set to "file:line: why" on the first bad
// line (unknown command, wrong arguments, a malformed selector or value).
std::optional<Script> parseScript(const std::string& text, const std::string& file, std::string& error);

// Runs a script against an engine, driven by the host loop:
//     while (runner.beforeFrame() == NeedFrame) { run one frame; runner.afterFrame(); }
class ScriptRunner {
public:
    enum class State { NeedFrame, Finished, Quit, Failed };

    ScriptRunner(Engine& engine, HostBackend& backend, Script script, SelectorEnv env);

    // Executes commands until one needs a frame to run (NeedFrame), or the script ends, quits
    // or fails. A failure has been traced (an `error` event, or an `expect` with ok false).
    State beforeFrame();
    // Called after each frame the host ran.
    void afterFrame();
    // The failure as one line: "file:line: why".
    const std::string& error() const { return error_; }

private:
    // A command that spans frames: each frame before it runs, `step` is asked whether another
    // frame is needed (and queues that frame's input); false ends the command.
    struct Ongoing {
        std::function<bool()> step;
    };

    bool execute(const ScriptCommand& c);
    bool fail(const ScriptCommand& c, const std::string& why);
    bool expectResult(const ScriptCommand& c, bool ok, const Json& actual, const std::string& why = {});
    std::optional<Selection> resolve(const ScriptCommand& c, const Selector& sel);
    std::optional<SceneObject*> resolveObject(const ScriptCommand& c, const Selector& sel);
    std::optional<Vec2> pointOf(const ScriptCommand& c, const Selector& sel);
    void flushClick();
    void runFor(double seconds, std::function<void(double elapsed)> perFrame = {}, std::function<void()> done = {});

    Engine& engine_;
    HostBackend& backend_;
    Script script_;
    SelectorEnv env_;
    size_t next_ = 0;
    std::optional<Ongoing> ongoing_;
    bool clickUpPending_ = false;
    std::string error_;
};

}  // namespace velmora
