// The gameplay scene headless: its per-frame cost with one level playing among 50 level roots,
// how the cost grows with further levels' content made active, the time from nothing to the
// first frame, loading the next level (what Next does once its wait is over), and the process's
// peak memory after loading it.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <memory>

#include "game_modules.h"
#include "level/game_manager.h"
#include "platform/core/engine.h"
#include "platform/platform_modules.h"

using namespace velmora;

namespace {

struct Game {
    TypeRegistry registry;
    std::unique_ptr<Engine> engine;

    Game() {
        // Every module, as the headless binary installs them.
        registerModules(registry, platformModules());
        registerModules(registry, gameModules());
        engine = std::make_unique<Engine>(registry, EngineSettings{.assetRoot = VELMORA_ASSETS});
        installModules(*engine, platformModules());
        installModules(*engine, gameModules());
        std::string error;
        engine->scenes().loadBuildList(error);
        engine->prefs().setInt("Level_Number", 12);
        engine->scenes().loadNow("GamePlay");
        engine->frame(1.0 / 60);
    }
};

double peakMiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024.0;
}

void BM_GameplayFrame(benchmark::State& state) {
    Game game;
    // Objective closed: the level is being played.
    if (gameManager::instance) gameManager::instance->OK_Objective();
    for (int i = 0; i < 30; ++i) game.engine->frame(1.0 / 60);
    for (auto _ : state) game.engine->frame(1.0 / 60);
    state.counters["peak_MiB"] = peakMiB();
}

// Further level roots shown besides the one being played: what each level's worth of active
// content adds per frame.
void BM_GameplayFrameWithActiveLevels(benchmark::State& state) {
    Game game;
    SceneObject* parent = game.engine->world().findByPath("/LevelParent");
    if (!parent && gameManager::instance) parent = gameManager::instance->LevelParent.get();
    const int extra = static_cast<int>(state.range(0));
    for (int i = 0, shown = 0; parent && i < static_cast<int>(parent->childCount()) && shown < extra; ++i)
        if (!parent->child(i)->activeSelf()) {
            parent->child(i)->setActive(true);
            ++shown;
        }
    for (int i = 0; i < 30; ++i) game.engine->frame(1.0 / 60);
    for (auto _ : state) game.engine->frame(1.0 / 60);
    state.counters["extra_levels"] = extra;
}

void BM_StartupToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        Game game;
        benchmark::DoNotOptimize(game.engine.get());
        state.PauseTiming();
        game.engine.reset();
        state.ResumeTiming();
    }
    state.counters["peak_MiB"] = peakMiB();
}

// Next, after its wait: the scene is loaded again at the end of a frame (the old one destroyed,
// GamePlay built anew with another level to play), and the next frame starts that level. Both
// frames are timed: together they are what the player waits between the two levels.
void BM_NextLevelFirstFrame(benchmark::State& state) {
    Game game;
    int level = 12;
    for (auto _ : state) {
        state.PauseTiming();
        level = level % 50 + 1;
        game.engine->prefs().setInt("Level_Number", level);
        game.engine->scenes().load("GamePlay");
        state.ResumeTiming();
        game.engine->frame(1.0 / 60);  // ends with the load
        game.engine->frame(1.0 / 60);  // the new level's first frame
    }
    state.counters["peak_MiB"] = peakMiB();
}

}  // namespace

BENCHMARK(BM_GameplayFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameplayFrameWithActiveLevels)->Arg(0)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NextLevelFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_MAIN();
