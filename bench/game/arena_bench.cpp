// The kit's Arena headless: its per-frame cost as it plays (dragons, seekers, routes, the crane,
// the character walking a circle) with N further slimes, each seeking the character with its
// AILookUpdated, choosing by DragonAI every fifth step and walking after it on its NavAgent.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "game_modules.h"
#include "kit/squash_on_touch.h"
#include "kit/wave_spawner.h"
#include "platform/core/asset_store.h"
#include "platform/core/engine.h"
#include "platform/platform_modules.h"

using namespace velmora;

namespace {

struct Arena {
    TypeRegistry registry;
    std::unique_ptr<Engine> engine;
    double clock = 0;

    explicit Arena(int enemies) {
        // Every module, as the headless binary installs them.
        registerModules(registry, platformModules());
        registerModules(registry, gameModules());
        engine = std::make_unique<Engine>(registry, EngineSettings{.assetRoot = VELMORA_ASSETS});
        installModules(*engine, platformModules());
        installModules(*engine, gameModules());
        std::string error;
        engine->scenes().loadBuildList(error);
        engine->scenes().loadNow("Arena");
        frame();
        // The scene's own waves would come and go: the bench holds its own crowd instead.
        if (auto* w = engine->world().findComponent<WaveSpawner>()) w->setEnabled(false);
        auto slime = engine->assets().load<Prefab>("prefabs/arena/Slime.json", error);
        if (!slime) return;
        for (int i = 0; i < enemies; ++i) {
            const float x = -8 + static_cast<float>(i % 10) * 1.7f, z = 2 + static_cast<float>(i / 10) * 1.6f;
            if (SceneObject* s = engine->instantiate(*slime, Vec3(x, 0, z), Quat(1, 0, 0, 0)))
                if (auto* squash = s->getComponent<SquashOnTouch>()) engine->world().destroy(*squash);  // they stay
        }
        for (int i = 0; i < 60; ++i) frame();
    }
    // One 1/60 s frame with the character moved along a circle, so the chase never settles.
    void frame() {
        clock += 1.0 / 60;
        if (SceneObject* p = engine->world().findByPath("/Player"))
            p->transform().setPosition(Vec3(6 * std::cos(clock), 0.02f, -6 + 6 * std::sin(clock)));
        engine->frame(1.0 / 60);
    }
};

void BM_ArenaFrame(benchmark::State& state) {
    Arena arena(static_cast<int>(state.range(0)));
    for (auto _ : state) arena.frame();
    state.counters["enemies"] = static_cast<double>(state.range(0));
    // Still there at the end: the crowd was chased for the whole run.
    state.counters["left"] = static_cast<double>(arena.engine->world().findAllWithTag("Enemy").size());
}

}  // namespace

BENCHMARK(BM_ArenaFrame)->Arg(0)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
