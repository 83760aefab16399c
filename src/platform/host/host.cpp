// The host run loop: command line, start-up (registry, engine, trace, preferences, first
// scene), the frame loop around a backend, the script runner and the exit status.
#include "platform/host/host.h"

#include <cstdio>
#include <optional>

#include "platform/core/engine.h"
#include "platform/core/file_read.h"
#include "platform/core/one_line.h"
#include "platform/host/host_backend.h"
#include "platform/host/host_options.h"
#include "platform/host/host_paths.h"
#include "platform/host/inspect.h"
#include "platform/host/render_host.h"
#include "platform/host/script.h"
#include "platform/host/selector_env.h"
#include "platform/platform_modules.h"

#ifndef VELMORA_VERSION
#define VELMORA_VERSION "0.0.0"
#endif

namespace velmora {

namespace {

enum ExitStatus { kExitOk = 0, kExitOther = 1, kExitArguments = 2, kExitScript = 3, kExitRefused = 4 };

// Messages quote file names, keys and paths from outside: they stay one line.
void printError(const std::string& line) { std::fprintf(stderr, "error: %s\n", oneLine(line).c_str()); }

// The headless backend needs nothing more; the hosts that draw come from the render module.
std::unique_ptr<HostBackend> makeBackend(const HostOptions& o, const RenderHost*& render, std::string& error) {
    if (o.mode == HostMode::Headless) return makeHeadlessBackend(o.dt);
    const std::string flag = o.mode == HostMode::Offscreen ? "--offscreen" : "the desktop host";
    render = renderHost(error);
    std::unique_ptr<HostBackend> backend;
    if (render) {
        backend = o.mode == HostMode::Offscreen ? render->makeOffscreen(o, error) : render->makeDesktop(o, error);
    }
    if (!backend) error = flag + ": " + error;
    return backend;
}

// What the modules' installs read from the command line; `render` is the render hosts' table when
// one is in use.
ModuleSettings moduleSettings(const HostOptions& o, const RenderHost* render) {
    return {
        .audioDevice = o.mode == HostMode::Desktop && render ? render->makeAudioOutput : nullptr,
        .adsNetwork = o.ads,
        .offline = o.offline,
        // Developer markers only where something is drawn, and only when asked for.
        .debugDraw = o.debugDraw && o.mode != HostMode::Headless,
    };
}

}  // namespace

struct HostRun::State {
    HostOptions options;
    HostSetup setup;
    std::string scriptText;
    TypeRegistry registry;
    const RenderHost* render = nullptr;  // the hosts that draw, once one is asked for
    std::unique_ptr<HostBackend> backend;
    std::unique_ptr<Engine> engine;
    std::optional<ScriptRunner> runner;
    long long framesRun = 0;
    std::optional<int> status;  // set once the run has ended
    bool finished = false;

    // Ends the run with `status` after a failure once the engine exists: traced as well as printed.
    void fail(int code, const std::string& message) {
        engine->trace().emit("error", {{"msg", message}});
        engine->trace().flush();
        printError(message);
        status = code;
    }

    // Ends the run before the engine exists (no trace yet).
    void end(int code) { status = code; }

    void parseAndPrepare(int argc, char** argv);
    void startGame();
    bool frame();
};

void HostRun::State::parseAndPrepare(int argc, char** argv) {
    HostOptions& o = options;
    std::string error;
    if (!parseHostOptions(argc, argv, o, error)) {
        printError(error);
        return end(kExitArguments);
    }
    if (o.help) {
        std::fputs(hostUsage(), stdout);
        return end(kExitOk);
    }
    if (o.version) {
        std::printf("velmora %s\n", VELMORA_VERSION);
        return end(kExitOk);
    }

    registerModules(registry, platformModules());
    registerModules(registry, setup.modules);

    if (o.describe) {
        if (o.describeType == "frame") {
            // The frame the binary runs: every module installed, nothing opened or drawn.
            Engine frameEngine(registry);
            const ModuleSettings modules = moduleSettings(o, nullptr);
            installModules(frameEngine, platformModules(), modules);
            installModules(frameEngine, setup.modules, modules);
            std::fputs(frameEngine.describeFrame().c_str(), stdout);
            return end(kExitOk);
        }
        if (o.describeType.empty()) {
            std::printf("%s\n", describeRegistry(registry).dump(2).c_str());
            return end(kExitOk);
        }
        auto one = describeRegisteredName(registry, o.describeType);
        if (!one) {
            printError("--describe " + o.describeType + ": no registered type or enumeration of that name");
            return end(kExitArguments);
        }
        std::printf("%s\n", one->dump(2).c_str());
        return end(kExitOk);
    }

    if (o.autoplay && !setup.autoplay) {
        printError("--autoplay: this build has no autoplay");
        return end(kExitArguments);
    }
    backend = makeBackend(o, render, error);
    if (!backend) {
        printError(error);
        return end(kExitOther);
    }
    if (!o.screenshotPath.empty() && !backend->canScreenshot()) {
        printError("--screenshot needs --offscreen or the desktop host: nothing is drawn in --" + std::string(backend->name()));
        return end(kExitArguments);
    }
    std::string reason;
    if (!o.scriptPath.empty() && !readWholeFile(o.scriptPath, scriptText, reason)) {
        printError("--script " + o.scriptPath + ": cannot read the file (" + reason + ")");
        return end(kExitArguments);
    }

    EngineSettings settings{
        .assetRoot = o.assetRoot.empty() ? defaultAssetRoot() : o.assetRoot,
        // Opened for real once the trace and the stderr listener are in place, so that a
        // damaged store file is reported through both.
        .prefsPath = ":memory:",
        .seed = o.seed,
        .screenWidth = o.width,
        .screenHeight = o.height,
        .headless = o.mode == HostMode::Headless,
    };
    engine = std::make_unique<Engine>(registry, settings);
    // Warnings and errors always reach stderr; stdout stays free for a trace sent there.
    engine->log().addListener(Owner::permanent(), [](LogLevel level, const std::string& message) {
        if (level != LogLevel::Info) std::fprintf(stderr, "%s: %s\n", logLevelName(level), message.c_str());
    });
    if (!o.tracePath.empty() && !engine->trace().openSink(o.tracePath)) {
        printError("--trace " + o.tracePath + ": cannot open the file for writing");
        return end(kExitArguments);
    }
}

void HostRun::State::startGame() {
    const HostOptions& o = options;
    engine->openPrefs(o.prefsPath ? *o.prefsPath : defaultPrefsPath());
    {
        // The command line's values reach the file in one durable commit, not one each.
        PreferencesStore::Batch batch(engine->prefs());
        for (const PrefAssignment& p : o.prefs) {
            if (const int* i = std::get_if<int>(&p.value)) engine->prefs().setInt(p.key, *i);
            else engine->prefs().setFloat(p.key, std::get<float>(p.value));
        }
    }
    if (o.offline) engine->app().setReachability(Reachability::None);

    std::string error;
    if (!backend->start(*engine, error)) return fail(kExitOther, error);
    const ModuleSettings modules = moduleSettings(o, render);
    installModules(*engine, platformModules(), modules);
    installModules(*engine, setup.modules, modules);

    if (!engine->scenes().loadBuildList(error)) return fail(kExitRefused, "refused: " + error);
    if (engine->scenes().buildIndexOf(o.scene) < 0) {
        std::string names;
        for (const std::string& n : engine->scenes().buildList()) names += (names.empty() ? "" : ", ") + n;
        return fail(kExitArguments, "--scene " + o.scene + ": not in the build list (" + names + ")");
    }

    if (!o.scriptPath.empty()) {
        auto script = parseScript(scriptText, o.scriptPath, error);
        if (!script) return fail(kExitScript, error);
        runner.emplace(*engine, *backend, std::move(*script), platformSelectorEnv(*engine));
    }

    try {
        engine->scenes().loadNow(o.scene);
    } catch (const SceneError& e) {
        return fail(kExitRefused, std::string("scene refused: ") + e.what());
    }
    if (o.autoplay) setup.autoplay(*engine, o.autoplayCount);
}

// One turn of the loop; false when the run ends here (status set only on a failure).
bool HostRun::State::frame() {
    const HostOptions& o = options;
    if (engine->app().quitRequested()) return false;
    if (runner) {
        const ScriptRunner::State st = runner->beforeFrame();
        if (st == ScriptRunner::State::Failed) {
            // Already traced as an error or a failed expect.
            engine->trace().flush();
            printError(runner->error());
            status = kExitScript;
            return false;
        }
        if (st != ScriptRunner::State::NeedFrame) return false;
    }
    if (o.frames && framesRun >= *o.frames) return false;
    // The tolerance absorbs summing fixed steps: --seconds 1 at 1/60 is 60 frames.
    if (o.seconds && engine->time().unscaledTime() >= *o.seconds - 1e-9) return false;
    if (!backend->pollEvents(*engine)) return false;
    const FrameClock clock = backend->nextFrame();
    engine->frame(clock.dt, clock.realNow);
    backend->present(*engine);
    ++framesRun;
    if (runner) runner->afterFrame();
    return true;
}

HostRun::HostRun(std::unique_ptr<State> state) : s_(std::move(state)) {}
HostRun::~HostRun() = default;

std::unique_ptr<HostRun> HostRun::start(int argc, char** argv, const HostSetup& setup) {
    auto state = std::make_unique<State>();
    state->setup = setup;
    state->parseAndPrepare(argc, argv);
    if (!state->status) {
        try {
            state->startGame();
        } catch (const SceneError& e) {
            state->fail(kExitRefused, std::string("refused: ") + e.what());
        } catch (const std::exception& e) {
            state->fail(kExitOther, e.what());
        }
    }
    return std::unique_ptr<HostRun>(new HostRun(std::move(state)));
}

bool HostRun::step() {
    State& s = *s_;
    if (s.status || s.finished) return false;
    try {
        if (s.frame()) return true;
    } catch (const SceneError& e) {
        s.fail(kExitRefused, std::string("refused: ") + e.what());
    } catch (const std::exception& e) {
        s.fail(kExitOther, e.what());
    }
    s.finished = true;
    return false;
}

int HostRun::finish() {
    State& s = *s_;
    if (s.status) return *s.status;
    s.finished = true;
    std::string error;
    try {
        if (!s.options.screenshotPath.empty() && !s.backend->screenshot(*s.engine, s.options.screenshotPath, error)) {
            s.fail(kExitOther, "--screenshot " + s.options.screenshotPath + ": " + error);
            return *s.status;
        }
    } catch (const std::exception& e) {
        s.fail(kExitOther, e.what());
        return *s.status;
    }
    s.engine->trace().flush();
    s.status = kExitOk;
    return kExitOk;
}

bool HostRun::drivenByPlatformFrames() const { return !s_->status && s_->backend && s_->backend->drivenByPlatformFrames(); }

#ifndef __EMSCRIPTEN__
void runInPlatformFrames(std::unique_ptr<HostRun> run) {
    while (run->step()) {
    }
    run->finish();
}
#endif

int runHost(int argc, char** argv, const HostSetup& setup) {
    std::unique_ptr<HostRun> run = HostRun::start(argc, argv, setup);
    if (run->drivenByPlatformFrames()) {
        runInPlatformFrames(std::move(run));
        return kExitOk;
    }
    while (run->step()) {
    }
    return run->finish();
}

}  // namespace velmora
