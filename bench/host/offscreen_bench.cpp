// Frames per second of the sandbox scene in the offscreen host at 720x1280: one frame of the
// engine plus drawing it with the OpenGL ES renderer (Mesa's software rasteriser here).
#include <benchmark/benchmark.h>

#include "game_modules.h"
#include "platform/core/engine.h"
#include "platform/platform_modules.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/gl_surface.h"
#include "platform/render/ui_module_source.h"

using namespace velmora;

namespace {

void BM_OffscreenSandboxFrame(benchmark::State& state) {
    TypeRegistry registry;
    registerModules(registry, platformModules());
    // The game side is cut down to the one module named here; the install call below must name the
    // same one, while the platform modules go in whole.
    registerModules(registry, gameModules(), {"sandbox"});
    Engine engine(registry, EngineSettings{.assetRoot = VELMORA_ASSETS});
    installModules(engine, platformModules());
    installModules(engine, gameModules(), {}, {"sandbox"});
    OffscreenSurface surface;
    std::string error;
    if (!surface.create(SurfaceSettings{.width = 720, .height = 1280}, error)) {
        state.SkipWithError(("no OpenGL ES context: " + error).c_str());
        // SkipWithError only marks the run as failed, so each failed step must also return, or
        // set-up would go on without a context.
        return;
    }
    GlRenderer renderer;
    if (!renderer.init(surface, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    renderer.setUiSource(appendUiModuleCommands);
    if (!engine.scenes().loadBuildList(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine.scenes().loadNow("Sandbox");
    // Ten untimed frames keep the cost of the first draws out of the figure.
    for (int i = 0; i < 10; ++i) {
        engine.frame(1.0 / 60);
        renderer.draw(engine);
    }
    for (auto _ : state) {
        // Game time advances by a fixed 1/60 s however long the drawing takes.
        engine.frame(1.0 / 60);
        renderer.draw(engine);
    }
    // kIsRate divides by the elapsed time: 120 iterations in 2 s give 60.
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

// Wall time also counts work done on a rasteriser's other threads, which the main thread's CPU
// time would miss.
BENCHMARK(BM_OffscreenSandboxFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
