// Script parsing and the script runner.
#include "platform/host/script.h"

#include <cmath>
#include <map>

#include "platform/core/engine.h"
#include "platform/host/host_backend.h"
#include "platform/host/inspect.h"
#include "platform/host/key_names.h"

namespace velmora {

// ---- parsing --------------------------------------------------------------------------------

namespace {

using Kind = ScriptCommand::Kind;

// No timed command lasts more than a day: a longer one is a typo, not a test.
constexpr double kMaxScriptSeconds = 86400;

// Holds references to one command, its arguments and the error text, so it lives no longer than
// the parse of a single line. Each check stores what it read in the command and returns true, or
// returns false with the reason in `error_`. That is why the callers chain the checks with `&&`:
// the first failure stops the chain and its message is the one reported.
class LineParser {
public:
    LineParser(ScriptCommand& c, const std::vector<ScriptToken>& args, std::string& error) : c_(c), args_(args), error_(error) {}

    // Goes first in a chain: the other methods index `args_` without a range check, so the number
    // of arguments has to be settled before they run.
    bool count(size_t n, const char* usage) {
        if (args_.size() == n) return true;
        error_ = std::string("expected: ") + usage;
        return false;
    }
    // A plain word, or a quoted one for words with blanks ("Mouse X").
    bool word(size_t i, std::string& out) {
        const ScriptToken& t = args_[i];
        if (!t.quoted()) {
            out = t.raw;
            return true;
        }
        // A word that begins as quoted but does not unquote is refused, not taken as it stands, so
        // a stray quote cannot end up in a name.
        if (auto s = unquote(t.raw)) {
            out = *s;
            return true;
        }
        error_ = "malformed quoted word " + t.raw;
        return false;
    }
    // A selector; a leading quoted part holds names with blanks: "/Main Camera".depth.
    bool selector(size_t i) {
        const std::string& raw = args_[i].raw;
        std::string text = raw;
        if (!raw.empty() && raw[0] == '"') {
            // Finds the closing quote of the leading part. A backslash steps over two characters,
            // so an escaped quote inside the name does not end it.
            size_t end = 1;
            while (end < raw.size() && raw[end] != '"') end += raw[end] == '\\' ? 2 : 1;
            auto head = unquote(std::string_view(raw).substr(0, end + 1));
            if (!head) {
                error_ = "malformed quoted selector " + raw;
                return false;
            }
            // What follows the closing quote is joined on unchanged: for "/Main Camera".depth the
            // quote closes at index 13, the head is /Main Camera, and the text parsed is /Main
            // Camera.depth.
            text = *head + raw.substr(end + 1);
        }
        auto sel = parseSelector(text, error_);
        if (!sel) return false;
        // Selectors are stored in the order they are parsed; `drag` relies on this to find its
        // start at index 0 and its end at index 1.
        c_.selectors.push_back(std::move(*sel));
        return true;
    }
    // Both bounds are inclusive. Values are appended, so an index in `numbers` counts the numbers
    // parsed so far, not the position on the line: in `hold SEL 2` the 2 is argument 1 but
    // `numbers[0]`.
    bool number(size_t i, const char* what, double min = -1e300, double max = 1e300) {
        // The value parser's own reason is dropped; the message says what was expected here
        // instead, which tells a script writer more.
        std::string why;
        auto v = parseScriptValue(args_[i].raw, why);
        if (!v || !v->is_number() || v->get<double>() < min || v->get<double>() > max) {
            error_ = std::string("expected ") + what + ", not " + args_[i].raw;
            return false;
        }
        c_.numbers.push_back(v->get<double>());
        return true;
    }
    // Like `number`, but a value parsed as a float is refused, and there is only a lower bound.
    // The result is still kept as a double, since `numbers` holds every numeric argument;
    // `execute` casts it back.
    bool integer(size_t i, const char* what, double min) {
        std::string why;
        auto v = parseScriptValue(args_[i].raw, why);
        if (!v || !v->is_number_integer() || v->get<double>() < min) {
            error_ = std::string("expected ") + what + ", not " + args_[i].raw;
            return false;
        }
        c_.numbers.push_back(v->get<double>());
        return true;
    }
    // A key of the script key table (key_names.h), stored in the table's spelling.
    bool key(size_t i) {
        std::string name;
        if (!word(i, name)) return false;
        auto known = scriptKeyName(name);
        // Looking the key up while parsing means a misspelt key stops the script before its first
        // command, not halfway through a run.
        if (!known) {
            error_ = "unknown key \"" + name + "\" (keys: " + scriptKeyNamesSummary() + ")";
            return false;
        }
        c_.name = *known;
        return true;
    }
    bool seconds(size_t i) { return number(i, "seconds (0 to 86400)", 0, kMaxScriptSeconds); }
    // `flag` becomes true for the first word and false for the second, so the order of the two
    // words in a call carries meaning: `button Fire down` gives true, `button Fire up` gives
    // false.
    bool choice(size_t i, const char* yes, const char* no) {
        if (args_[i].raw == yes || args_[i].raw == no) {
            c_.flag = args_[i].raw == yes;
            return true;
        }
        error_ = std::string("expected ") + yes + " or " + no + ", not " + args_[i].raw;
        return false;
    }
    // Reads two arguments, the operator at `opIndex` and the value right after it, so the count
    // checked beforehand must cover both.
    bool compare(size_t opIndex) {
        auto op = parseCompareOp(args_[opIndex].raw);
        if (!op) {
            error_ = "expected a comparison (== != < <= > >=), not " + args_[opIndex].raw;
            return false;
        }
        c_.op = *op;
        auto v = parseScriptValue(args_[opIndex + 1].raw, error_);
        if (!v) return false;
        c_.value = *v;
        return true;
    }

private:
    ScriptCommand& c_;
    const std::vector<ScriptToken>& args_;
    std::string& error_;
};

// The kind of expectation is picked by its first word, and what is left is read as a selector
// form. A new fixed word must be tested before the selector forms, and from then on a bare
// selector of that spelling can no longer start an expectation.
bool parseExpect(ScriptCommand& c, const std::vector<ScriptToken>& a, LineParser& p, std::string& error) {
    const std::string first = a.empty() ? "" : a[0].raw;
    // Tested before the general `pref` form, which insists on four arguments and would reject this
    // three-argument one.
    if (first == "pref" && a.size() == 3 && a[2].raw == "missing") {
        c.kind = Kind::ExpectPrefMissing;
        return p.word(1, c.name);
    }
    if (first == "pref") {
        c.kind = Kind::ExpectPref;
        return p.count(4, "expect pref KEY OP VALUE, or expect pref KEY missing") && p.word(1, c.name) && p.compare(2);
    }
    if (first == "scene") {
        c.kind = Kind::ExpectScene;
        return p.count(2, "expect scene NAME") && p.word(1, c.name);
    }
    if (first == "timescale") {
        c.kind = Kind::ExpectTimescale;
        if (!p.count(3, "expect timescale OP V") || !p.compare(1)) return false;
        // `compare` accepts any script value, so the type is checked afterwards; a time scale
        // compared with a text is then a parse error with a line number.
        if (!c.value.is_number()) {
            error = "expect timescale compares with a number";
            return false;
        }
        return true;
    }
    if (first == "log") {
        c.kind = Kind::ExpectLog;
        if (!p.count(2, "expect log \"TEXT\"")) return false;
        // Unquotes the argument directly instead of using `word`, which would also let a bare word
        // through.
        auto text = unquote(a[1].raw);
        if (!text) {
            error = "expect log takes a double-quoted text";
            return false;
        }
        c.name = *text;
        return true;
    }
    // `gone` has its own kind because a selector that finds nothing is success here, while for
    // `active` and `inactive` it is a failure.
    if (a.size() == 3 && a[1].raw == "is" && a[2].raw == "gone") {
        c.kind = Kind::ExpectGone;
        return p.selector(0);
    }
    if (a.size() == 3 && a[1].raw == "is") {
        c.kind = Kind::ExpectActive;
        return p.selector(0) && p.choice(2, "active", "inactive");
    }
    c.kind = Kind::ExpectValue;
    // Also reached by a bare `expect`, whose first word was taken as empty. The size check must
    // come before the selector and comparison are read, as both index the arguments.
    if (a.size() != 3) {
        error = "expected: expect SEL OP VALUE, expect SEL is active|inactive|gone, expect pref ..., expect scene NAME, "
                "expect timescale OP V or expect log \"TEXT\"";
        return false;
    }
    return p.selector(0) && p.compare(1);
}

// Takes one of three routes: `expect` has its own parser, `pointer` and `touch` are split by their
// second word, and the rest are looked up in the table and have their arguments checked in the
// switch. A command added to the table needs a case there too, or the default refuses it.
bool parseCommand(const std::string& name, ScriptCommand& c, const std::vector<ScriptToken>& a, std::string& error) {
    LineParser p(c, a, error);
    static const std::map<std::string, Kind> simple = {
        {"wait", Kind::Wait}, {"frames", Kind::Frames}, {"click", Kind::Click}, {"press", Kind::Press},
        {"release", Kind::Release}, {"hold", Kind::Hold}, {"drag", Kind::Drag}, {"key", Kind::Key},
        {"keydown", Kind::KeyDown}, {"keyup", Kind::KeyUp}, {"axis", Kind::Axis}, {"button", Kind::Button},
        {"online", Kind::Online}, {"background", Kind::Background}, {"foreground", Kind::Foreground}, {"inspect", Kind::Inspect},
        {"place", Kind::Place}, {"prefs", Kind::Prefs}, {"screenshot", Kind::Screenshot},
        {"quit", Kind::Quit},
    };
    if (name == "expect") return parseExpect(c, a, p, error);
    if (name == "pointer" || name == "touch") {
        // The sub-word stays argument 0, so it is included in the counts below and the numbers
        // start at argument 1. `touch down 0 100 200` has four arguments and leaves 0, 100, 200 in
        // `numbers`: the id first, then x and y.
        const std::string sub = a.empty() ? "" : a[0].raw;
        const bool touch = name == "touch";
        if (sub == "down" || sub == "move") {
            const bool down = sub == "down";
            if (touch) {
                c.kind = down ? Kind::TouchDown : Kind::TouchMove;
                return p.count(4, "touch down|move ID X Y") && p.integer(1, "a touch id", 0) && p.number(2, "x in pixels") &&
                       p.number(3, "y in pixels");
            }
            c.kind = down ? Kind::PointerDown : Kind::PointerMove;
            return p.count(3, "pointer down|move X Y") && p.number(1, "x in pixels") && p.number(2, "y in pixels");
        }
        if (sub == "up") {
            c.kind = touch ? Kind::TouchUp : Kind::PointerUp;
            if (touch) return p.count(2, "touch up ID") && p.integer(1, "a touch id", 0);
            return p.count(1, "pointer up");
        }
        error = touch ? "expected: touch down ID X Y, touch move ID X Y or touch up ID"
                      : "expected: pointer down X Y, pointer move X Y or pointer up";
        return false;
    }
    auto it = simple.find(name);
    if (it == simple.end()) {
        error = "unknown command \"" + name + "\"";
        return false;
    }
    c.kind = it->second;
    // The order of the checks in each case fixes the order of `selectors` and `numbers`, which
    // `execute` reads by index. Reordering a chain here means changing the matching case there.
    switch (c.kind) {
        case Kind::Wait: return p.count(1, "wait SECONDS") && p.seconds(0);
        case Kind::Frames: return p.count(1, "frames N") && p.integer(0, "a number of frames (0 or more)", 0);
        case Kind::Click: return p.count(1, "click SEL") && p.selector(0);
        case Kind::Press: return p.count(1, "press SEL") && p.selector(0);
        case Kind::Release: return p.count(0, "release");
        case Kind::Hold: return p.count(2, "hold SEL SECONDS") && p.selector(0) && p.seconds(1);
        case Kind::Drag:
            return p.count(3, "drag SEL SEL2 SECONDS") && p.selector(0) && p.selector(1) && p.seconds(2);
        case Kind::Key: return p.count(1, "key NAME") && p.key(0);
        case Kind::KeyDown: return p.count(1, "keydown NAME") && p.key(0);
        case Kind::KeyUp: return p.count(1, "keyup NAME") && p.key(0);
        case Kind::Axis: return p.count(2, "axis NAME VALUE") && p.word(0, c.name) && p.number(1, "an axis value");
        case Kind::Button: return p.count(2, "button NAME down|up") && p.word(0, c.name) && p.choice(1, "down", "up");
        case Kind::Online: return p.count(1, "online yes|no") && p.choice(0, "yes", "no");
        case Kind::Background: return p.count(0, "background");
        case Kind::Foreground: return p.count(0, "foreground");
        case Kind::Inspect: return p.count(1, "inspect SEL") && p.selector(0);
        case Kind::Place:
            return p.count(4, "place SEL X Y Z") && p.selector(0) && p.number(1, "a local x") && p.number(2, "a local y") &&
                   p.number(3, "a local z");
        case Kind::Prefs: return p.count(0, "prefs");
        case Kind::Screenshot: return p.count(1, "screenshot PATH") && p.word(0, c.name);
        case Kind::Quit: return p.count(0, "quit");
        default: return false;
    }
}

}  // namespace

// Parses every line before returning, so one bad line near the end keeps the whole script from
// starting.
std::optional<Script> parseScript(const std::string& text, const std::string& file, std::string& error) {
    Script script;
    script.file = file;
    size_t start = 0;
    int line = 0;
    // With `<=` a text that ends in a newline yields one more, empty line, which is skipped like
    // other blank lines: for "wait 1\n", of size 7, the second pass starts at 7 and reads nothing.
    // The pass after that starts at 8 and ends the loop.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string_view raw(text.data() + start, end - start);
        // Counted before blank lines are skipped, so the numbers in messages match the script as
        // seen in an editor, starting at 1.
        ++line;
        start = end + 1;
        std::vector<ScriptToken> tokens;
        std::string why;
        if (!splitScriptLine(raw, tokens, why)) {
            error = file + ":" + std::to_string(line) + ": " + why;
            return std::nullopt;
        }
        if (tokens.empty()) continue;
        ScriptCommand c{};
        c.line = line;
        // Rebuilt from the tokens with single blanks between them, quotes kept. `expectResult`
        // depends on that first blank to cut off the command's name.
        for (size_t i = 0; i < tokens.size(); ++i) c.text += (i ? " " : "") + tokens[i].raw;
        const std::string name = tokens[0].raw;
        // With the name removed, index 0 is the first argument for every parsing function.
        tokens.erase(tokens.begin());
        if (!parseCommand(name, c, tokens, why)) {
            error = file + ":" + std::to_string(line) + ": " + why;
            return std::nullopt;
        }
        script.commands.push_back(std::move(c));
    }
    return script;
}

// ---- running --------------------------------------------------------------------------------

ScriptRunner::ScriptRunner(Engine& engine, HostBackend& backend, Script script, SelectorEnv env)
    : engine_(engine), backend_(backend), script_(std::move(script)), env_(std::move(env)) {}

// Runs as many commands as it can without a frame. NeedFrame comes only from a command left in
// `ongoing_`; when its step returns false, the next command starts in the same call, so no extra
// frame slips in between the two.
ScriptRunner::State ScriptRunner::beforeFrame() {
    // A failure is final: later calls report it again and execute nothing more.
    if (!error_.empty()) return State::Failed;
    for (;;) {
        if (ongoing_) {
            if (ongoing_->step()) return State::NeedFrame;
            ongoing_.reset();
        }
        if (next_ >= script_.commands.size()) return State::Finished;
        const ScriptCommand& c = script_.commands[next_++];
        // Handled here because `execute` can only answer true or false, and quitting is neither a
        // success to continue from nor a failure.
        if (c.kind == Kind::Quit) return State::Quit;
        if (!execute(c)) return State::Failed;
    }
}

void ScriptRunner::afterFrame() {
    // A click's pointer-up follows its pointer-down after exactly one frame.
    if (clickUpPending_) {
        engine_.input().pointerUp();
        clickUpPending_ = false;
    }
}

// Without this, `click A` followed at once by `press B` would send two downs in a row, and the
// click's late up would then release the press on B.
void ScriptRunner::flushClick() {
    // Another pointer command before a frame ran: the click's up still comes first.
    if (clickUpPending_) afterFrame();
}

// Only sets up `ongoing_`. `beforeFrame` asks the step for the first time in the same call, before
// any frame, with `elapsed` at 0. Both callbacks run from inside the stored closure, so neither
// may assign or reset `ongoing_`, which would destroy the closure while it runs.
void ScriptRunner::runFor(double seconds, std::function<void(double)> perFrame, std::function<void()> done) {
    const double start = engine_.time().unscaledTime();
    ongoing_ = Ongoing{[this, start, seconds, perFrame = std::move(perFrame), done = std::move(done)] {
        // Time is measured from the start and not counted down, so frames of uneven length add no
        // drift. With 0 seconds the first check already ends the command and no frame runs.
        const double elapsed = engine_.time().unscaledTime() - start;
        // The tolerance absorbs summing many fixed steps: wait 0.5 at 1/60 is 30 frames.
        if (elapsed >= seconds - 1e-9) {
            // The last step calls `done` in place of `perFrame`, so anything needed at the exact
            // end, such as the drag's final move, belongs in `done`.
            if (done) done();
            return false;
        }
        if (perFrame) perFrame(elapsed);
        return true;
    }};
}

// For a command that could not be carried out. Setting `error_` is what stops the script, and the
// false it returns lets callers write `return fail(...)`.
bool ScriptRunner::fail(const ScriptCommand& c, const std::string& why) {
    error_ = script_.file + ":" + std::to_string(c.line) + ": " + why;
    engine_.trace().emit("error", {{"msg", error_}});
    return false;
}

// For an expectation that was evaluated: a pass and a miss are both traced as `expect`, and a miss
// also sets `error_`. A non-empty `why` replaces the actual value in the message, for cases where
// there is no value worth showing.
bool ScriptRunner::expectResult(const ScriptCommand& c, bool ok, const Json& actual, const std::string& why) {
    // Drops the leading word: `expect pref coins == 5` is reported as `pref coins == 5`.
    const std::string what = c.text.substr(c.text.find(' ') + 1);
    engine_.trace().emit("expect", {{"ok", ok}, {"what", what}, {"actual", actual}});
    if (!ok)
        error_ = script_.file + ":" + std::to_string(c.line) + ": expect failed: " + what + " (" +
                 (why.empty() ? "actual " + actual.dump() : why) + ")";
    return ok;
}

// Resolves when the command runs, so it sees the world as the earlier commands and frames left it.
// An empty result has already been reported through `fail`, and callers simply return false.
std::optional<Selection> ScriptRunner::resolve(const ScriptCommand& c, const Selector& sel) {
    std::string why;
    auto s = resolveSelector(sel, engine_.world(), env_, why);
    if (!s) fail(c, why);
    return s;
}

// A result that is present holds a non-null pointer, which is why callers dereference it twice
// without a further check.
std::optional<SceneObject*> ScriptRunner::resolveObject(const ScriptCommand& c, const Selector& sel) {
    auto s = resolve(c, sel);
    if (!s) return std::nullopt;
    SceneObject* o = s->asObject();
    if (!o) {
        fail(c, "selector " + sel.text + " names a value, not an object (or a null reference)");
        return std::nullopt;
    }
    return o;
}

std::optional<Vec2> ScriptRunner::pointOf(const ScriptCommand& c, const Selector& sel) {
    // In the background the input is dropped anyway: the command is accepted whatever its
    // selector would find (the controls are usually hidden behind the pause panel by then).
    if (engine_.input().suspended()) return Vec2{0, 0};
    if (sel.base == Selector::Base::AdClose) {
        // The default reason, kept when the environment offers no close-point function; one that
        // exists receives the text and can replace it.
        std::string why = "ad:close: this build has no ads SDK";
        auto p = env_.adClosePoint ? env_.adClosePoint(why) : std::nullopt;
        if (!p) fail(c, why);
        return p;
    }
    auto o = resolveObject(c, sel);
    if (!o) return std::nullopt;
    std::string why;
    auto p = selectionScreenPoint(**o, engine_.world(), env_, why);
    if (!p) fail(c, why);
    return p;
}

static Json prefJson(const PrefEntry& e) {
    return e.kind == PrefKind::Int ? Json(e.intValue) : tidyFloats(Json(e.floatValue));
}

// Returns a copy, since the list it searches may be a temporary that ends with the loop. Asking
// `hasKey` first avoids listing the store for a missing key.
static std::optional<PrefEntry> findPref(PreferencesStore& prefs, const std::string& key) {
    if (!prefs.hasKey(key)) return std::nullopt;
    for (const PrefEntry& e : prefs.listAll())
        if (e.key == key) return e;
    return std::nullopt;
}

// Carries out one command, or starts it when it spans frames. False means `error_` is set. The
// indexes into `selectors` and `numbers` are not checked here: `parseCommand` has filled them for
// each kind.
bool ScriptRunner::execute(const ScriptCommand& c) {
    Input& input = engine_.input();
    const auto& n = c.numbers;
    switch (c.kind) {
        case Kind::Wait:
            runFor(n[0]);
            return true;
        case Kind::Frames: {
            auto left = static_cast<long long>(n[0]);
            // The counter lives inside the closure, hence `mutable`. `frames 2` answers true for 2
            // and 1 and false for 0, which makes two frames; `frames 0` runs none.
            ongoing_ = Ongoing{[left]() mutable { return left-- > 0; }};
            return true;
        }
        case Kind::Click: {
            // The point is found before any input is sent, so a selector that fails leaves the
            // pointer untouched. Press, hold and drag keep the same order.
            auto p = pointOf(c, c.selectors[0]);
            if (!p) return false;
            flushClick();
            input.pointerDown(*p);
            // The up is left to `afterFrame`, or to `flushClick` if another pointer command comes
            // sooner, so the game gets a frame with the pointer down.
            clickUpPending_ = true;
            return true;
        }
        case Kind::Press: {
            auto p = pointOf(c, c.selectors[0]);
            if (!p) return false;
            flushClick();
            input.pointerDown(*p);
            return true;
        }
        case Kind::Release:
            flushClick();
            input.pointerUp();
            return true;
        case Kind::Hold: {
            auto p = pointOf(c, c.selectors[0]);
            if (!p) return false;
            flushClick();
            input.pointerDown(*p);
            // The step runs long after `execute` has returned; the capture refers to the engine's
            // own Input object, not to a local one.
            runFor(n[0], {}, [&input] { input.pointerUp(); });
            return true;
        }
        case Kind::Drag: {
            // Both ends are resolved once, before the down: a bad target never leaves a
            // half-started drag, and a target that moves during the drag is not followed.
            auto from = pointOf(c, c.selectors[0]);
            if (!from) return false;
            auto to = pointOf(c, c.selectors[1]);
            if (!to) return false;
            flushClick();
            input.pointerDown(*from);
            const double seconds = n[0];
            const Vec2 a = *from, b = *to;
            // The down goes with the first frame; every later frame moves on by the time passed.
            runFor(
                seconds,
                [&input, a, b, seconds](double elapsed) {
                    // Interpolates from the start point, so errors do not build up: from x 100 to
                    // x 300 over 0.5 seconds, 0.25 seconds in gives 100 + 200 * 0.5 = 200. The
                    // division is not reached with 0 seconds, since `runFor` ends that drag on its
                    // first step.
                    if (elapsed > 0) input.pointerMove(a + (b - a) * static_cast<float>(elapsed / seconds));
                },
                [&input, b] {
                    // Steps rarely land exactly on the duration, so the pointer is put on the
                    // target before it is released there.
                    input.pointerMove(b);
                    input.pointerUp();
                });
            return true;
        }
        case Kind::PointerDown:
            flushClick();
            input.pointerDown({n[0], n[1]});
            return true;
        case Kind::PointerMove:
            flushClick();
            input.pointerMove({n[0], n[1]});
            return true;
        case Kind::PointerUp:
            flushClick();
            input.pointerUp();
            return true;
        case Kind::TouchDown:
            flushClick();
            input.touchDown(static_cast<int>(n[0]), {n[1], n[2]});
            return true;
        case Kind::TouchMove:
            flushClick();
            input.touchMove(static_cast<int>(n[0]), {n[1], n[2]});
            return true;
        case Kind::TouchUp:
            flushClick();
            input.touchUp(static_cast<int>(n[0]));
            return true;
        // Keys, axes and buttons do not flush a pending click: they leave the pointer alone, so
        // both can happen in the same frame.
        case Kind::Key: input.keyTap(c.name); return true;
        case Kind::KeyDown: input.keyDown(c.name); return true;
        case Kind::KeyUp: input.keyUp(c.name); return true;
        case Kind::Axis: input.setAxis(c.name, static_cast<float>(n[0])); return true;
        case Kind::Button: input.setButton(c.name, c.flag); return true;
        case Kind::Online:
            engine_.app().setReachability(c.flag ? Reachability::LocalNetwork : Reachability::None);
            return true;
        case Kind::Background:
        case Kind::Foreground:
            // The click's up has to go in before the pause, because input is dropped while the
            // game is in the background.
            flushClick();
            engine_.app().setPaused(c.kind == Kind::Background);
            return true;
        case Kind::Inspect: {
            auto o = resolveObject(c, c.selectors[0]);
            if (!o) return false;
            engine_.trace().emit("inspect", inspectObject(**o));
            return true;
        }
        case Kind::Place: {
            // As something else in the game would move it: the object's own hooks decide what follows.
            auto o = resolveObject(c, c.selectors[0]);
            if (!o) return false;
            (*o)->transform().setLocalPosition(Vec3(static_cast<float>(n[0]), static_cast<float>(n[1]), static_cast<float>(n[2])));
            return true;
        }
        case Kind::Prefs: {
            // Starts as an empty object, so a store without keys is traced as {} and not as null.
            Json values = Json::object();
            for (const PrefEntry& e : engine_.prefs().listAll()) values[e.key] = prefJson(e);
            engine_.trace().emit("prefs", {{"values", values}});
            return true;
        }
        case Kind::Screenshot: {
            std::string why;
            if (!backend_.screenshot(engine_, c.name, why)) return fail(c, why);
            return true;
        }
        case Kind::ExpectGone: {
            std::string why;
            // Calls the resolver directly, since `resolve` would record a failure when nothing is
            // found, which is the outcome wanted here. The reason is discarded.
            const bool gone = !resolveSelector(c.selectors[0], engine_.world(), env_, why);
            return expectResult(c, gone, gone ? "gone" : "present");
        }
        case Kind::ExpectActive: {
            // The object has to exist even for `is inactive`; one that cannot be found stops the
            // script with an error instead of passing.
            auto o = resolveObject(c, c.selectors[0]);
            if (!o) return false;
            const bool active = (*o)->activeInHierarchy();
            return expectResult(c, active == c.flag, active ? "active" : "inactive");
        }
        case Kind::ExpectValue: {
            auto s = resolve(c, c.selectors[0]);
            if (!s) return false;
            // The tidied value is for the report; the comparison below uses the value as it was
            // read.
            const Json actual = tidyFloats(s->value());
            std::string why;
            auto ok = compareScriptValues(s->value(), c.op, c.value, why);
            // An empty result means the two values could not be compared at all, which is reported
            // as an error and not as a missed expectation.
            if (!ok) return fail(c, why);
            return expectResult(c, *ok, actual);
        }
        case Kind::ExpectPref: {
            auto e = findPref(engine_.prefs(), c.name);
            // A missing key counts as a missed expectation, so the trace gets an `expect` event
            // with ok false and a null actual value.
            if (!e) return expectResult(c, false, nullptr, "the key is missing");
            std::string why;
            const Json actual = prefJson(*e);
            auto ok = compareScriptValues(actual, c.op, c.value, why);
            if (!ok) return fail(c, why);
            return expectResult(c, *ok, actual);
        }
        case Kind::ExpectPrefMissing: {
            auto e = findPref(engine_.prefs(), c.name);
            return expectResult(c, !e, e ? prefJson(*e) : Json(nullptr));
        }
        case Kind::ExpectScene: {
            const std::string& name = engine_.scenes().activeName();
            return expectResult(c, name == c.name, name);
        }
        case Kind::ExpectTimescale: {
            const Json actual = tidyFloats(Json(engine_.time().timeScale()));
            std::string why;
            auto ok = compareScriptValues(actual, c.op, c.value, why);
            if (!ok) return fail(c, why);
            return expectResult(c, *ok, actual);
        }
        case Kind::ExpectLog:
            // Looks only at what has been logged up to now and does not wait, so a script must let
            // the frames that produce the line pass first.
            return expectResult(c, engine_.log().contains(c.name), nullptr, "no log line so far contains it");
        // Present for completeness: `beforeFrame` returns on Quit before it would call `execute`.
        case Kind::Quit:
            return true;
    }
    return true;
}

}  // namespace velmora
