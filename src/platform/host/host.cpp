// The host run loop: command line, start-up (registry, engine, trace, preferences, first
// scene), the frame loop around a backend, the script runner and the exit status.
#include "platform/host/host.h"

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/core/engine.h"
#include "platform/core/one_line.h"
#include "platform/host/gl_backends.h"
#include "platform/host/host_backend.h"
#include "platform/host/host_options.h"
#include "platform/host/inspect.h"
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

std::string defaultAssetRoot() {
    if (char* base = SDL_GetBasePath()) {
        const std::string candidate = std::string(base) + "../assets";
        SDL_free(base);
        std::error_code ec;
        if (std::filesystem::is_directory(candidate, ec)) return candidate;
    }
    return "assets";
}

std::string defaultPrefsPath() {
    char* dir = SDL_GetPrefPath("quillmarsh", "velmora");
    if (!dir) {
        std::fprintf(stderr, "warning: no data folder (%s); preferences are kept in memory only\n", SDL_GetError());
        return ":memory:";
    }
    std::string path = std::string(dir) + "prefs.sqlite";
    SDL_free(dir);
    return path;
}

bool readFile(const std::string& path, std::string& out) {
    // A folder opens as a stream on some systems and reads as empty: not a script.
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return !in.bad();
}

std::unique_ptr<HostBackend> makeBackend(const HostOptions& o, std::string& error) {
    (void)error;
    switch (o.mode) {
        case HostMode::Headless: return makeHeadlessBackend(o.dt);
        case HostMode::Offscreen: return makeOffscreenBackend(o);
        case HostMode::Desktop: return makeDesktopBackend(o);
    }
    return nullptr;
}

// What the modules' installs read from the command line.
ModuleSettings moduleSettings(const HostOptions& o) {
    return {
        .openAudioDevice = o.mode == HostMode::Desktop,
        .adsNetwork = o.ads,
        .offline = o.offline,
        // Developer markers only where something is drawn, and only when asked for.
        .debugDraw = o.debugDraw && o.mode != HostMode::Headless,
    };
}

// Everything after the engine exists: failures are traced as well as printed.
class HostRun {
public:
    HostRun(Engine& engine, HostBackend& backend, const HostOptions& options, const HostSetup& setup)
        : engine_(engine), backend_(backend), options_(options), setup_(setup) {}

    int run(const std::string& scriptText) {
        try {
            return runChecked(scriptText);
        } catch (const SceneError& e) {
            return fail(kExitRefused, std::string("refused: ") + e.what());
        } catch (const std::exception& e) {
            return fail(kExitOther, e.what());
        }
    }

private:
    int fail(int status, const std::string& message) {
        engine_.trace().emit("error", {{"msg", message}});
        engine_.trace().flush();
        printError(message);
        return status;
    }

    int runChecked(const std::string& scriptText) {
        const HostOptions& o = options_;
        engine_.openPrefs(o.prefsPath ? *o.prefsPath : defaultPrefsPath());
        for (const PrefAssignment& p : o.prefs) {
            if (const int* i = std::get_if<int>(&p.value)) engine_.prefs().setInt(p.key, *i);
            else engine_.prefs().setFloat(p.key, std::get<float>(p.value));
        }
        if (o.offline) engine_.app().setReachability(Reachability::None);

        std::string error;
        if (!backend_.start(engine_, error)) return fail(kExitOther, error);
        const ModuleSettings modules = moduleSettings(o);
        installModules(engine_, platformModules(), modules);
        installModules(engine_, setup_.modules, modules);

        if (!engine_.scenes().loadBuildList(error)) return fail(kExitRefused, "refused: " + error);
        if (engine_.scenes().buildIndexOf(o.scene) < 0) {
            std::string names;
            for (const std::string& n : engine_.scenes().buildList()) names += (names.empty() ? "" : ", ") + n;
            return fail(kExitArguments, "--scene " + o.scene + ": not in the build list (" + names + ")");
        }

        std::optional<ScriptRunner> runner;
        if (!o.scriptPath.empty()) {
            auto script = parseScript(scriptText, o.scriptPath, error);
            if (!script) return fail(kExitScript, error);
            runner.emplace(engine_, backend_, std::move(*script), platformSelectorEnv(engine_));
        }

        try {
            engine_.scenes().loadNow(o.scene);
        } catch (const SceneError& e) {
            return fail(kExitRefused, std::string("scene refused: ") + e.what());
        }
        if (o.autoplay) setup_.autoplay(engine_, o.autoplayCount);

        long long framesRun = 0;
        for (;;) {
            if (engine_.app().quitRequested()) break;
            if (runner) {
                const ScriptRunner::State st = runner->beforeFrame();
                if (st == ScriptRunner::State::Failed) {
                    // Already traced as an error or a failed expect.
                    engine_.trace().flush();
                    printError(runner->error());
                    return kExitScript;
                }
                if (st != ScriptRunner::State::NeedFrame) break;
            }
            if (o.frames && framesRun >= *o.frames) break;
            // The tolerance absorbs summing fixed steps: --seconds 1 at 1/60 is 60 frames.
            if (o.seconds && engine_.time().unscaledTime() >= *o.seconds - 1e-9) break;
            if (!backend_.pollEvents(engine_)) break;
            const FrameClock clock = backend_.nextFrame();
            engine_.frame(clock.dt, clock.realNow);
            backend_.present(engine_);
            ++framesRun;
            if (runner) runner->afterFrame();
        }

        if (!o.screenshotPath.empty() && !backend_.screenshot(engine_, o.screenshotPath, error))
            return fail(kExitOther, "--screenshot " + o.screenshotPath + ": " + error);
        engine_.trace().flush();
        return kExitOk;
    }

    Engine& engine_;
    HostBackend& backend_;
    const HostOptions& options_;
    const HostSetup& setup_;
};

}  // namespace

int runHost(int argc, char** argv, const HostSetup& setup) {
    HostOptions o;
    std::string error;
    if (!parseHostOptions(argc, argv, o, error)) {
        printError(error);
        return kExitArguments;
    }
    if (o.help) {
        std::fputs(hostUsage(), stdout);
        return kExitOk;
    }
    if (o.version) {
        std::printf("velmora %s\n", VELMORA_VERSION);
        return kExitOk;
    }

    TypeRegistry registry;
    registerModules(registry, platformModules());
    registerModules(registry, setup.modules);

    if (o.describe) {
        if (o.describeType == "frame") {
            // The frame the binary runs: every module installed, nothing opened or drawn.
            Engine engine(registry);
            ModuleSettings modules = moduleSettings(o);
            modules.openAudioDevice = false;
            installModules(engine, platformModules(), modules);
            installModules(engine, setup.modules, modules);
            std::fputs(engine.describeFrame().c_str(), stdout);
            return kExitOk;
        }
        if (o.describeType.empty()) {
            std::printf("%s\n", describeRegistry(registry).dump(2).c_str());
            return kExitOk;
        }
        auto one = describeRegisteredName(registry, o.describeType);
        if (!one) {
            printError("--describe " + o.describeType + ": no registered type or enumeration of that name");
            return kExitArguments;
        }
        std::printf("%s\n", one->dump(2).c_str());
        return kExitOk;
    }

    if (o.autoplay && !setup.autoplay) {
        printError("--autoplay: this build has no autoplay");
        return kExitArguments;
    }
    auto backend = makeBackend(o, error);
    if (!backend) {
        printError(error);
        return kExitOther;
    }
    if (!o.screenshotPath.empty() && !backend->canScreenshot()) {
        printError("--screenshot needs --offscreen or the desktop host: nothing is drawn in --" + std::string(backend->name()));
        return kExitArguments;
    }
    std::string scriptText;
    if (!o.scriptPath.empty() && !readFile(o.scriptPath, scriptText)) {
        printError("--script " + o.scriptPath + ": cannot read the file (a missing file or a folder)");
        return kExitArguments;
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
    Engine engine(registry, settings);
    // Warnings and errors always reach stderr; stdout stays free for a trace sent there.
    engine.log().addListener(Owner::permanent(), [](LogLevel level, const std::string& message) {
        if (level != LogLevel::Info) std::fprintf(stderr, "%s: %s\n", logLevelName(level), message.c_str());
    });
    if (!o.tracePath.empty() && !engine.trace().openSink(o.tracePath)) {
        printError("--trace " + o.tracePath + ": cannot open the file for writing");
        return kExitArguments;
    }
    HostRun run(engine, *backend, o, setup);
    return run.run(scriptText);
}

}  // namespace velmora
