// Per-frame cost of the engine core: scenes of many scene objects, half of them running a timed
// routine, the time to load a scene of 5,000 objects from JSON, and loading and replacing a
// scene of many roots.
#include <benchmark/benchmark.h>

#include "platform/core/engine.h"
#include "platform/core/scene_loader.h"

using namespace velmora;

namespace {

struct Ticker : Component {
    int ticks = 0;
    float speed = 1;
    static void describe(TypeBuilder<Ticker>& t) { t.field("ticks", &Ticker::ticks).field("speed", &Ticker::speed); }
    Routine tick() {
        for (;;) {
            co_await wait::seconds(0.1);
            ++ticks;
        }
    }
};

struct Spinner : Component {
    float speed = 90;
    static void describe(TypeBuilder<Spinner>& t) { t.field("speed", &Spinner::speed); }
    void onUpdate() override { transform().rotate({0, speed * engine().time().deltaTime(), 0}); }
};

TypeRegistry& registry() {
    static TypeRegistry r;
    static bool done = false;
    if (!done) {
        r.addComponent<Ticker>("Ticker");
        r.addComponent<Spinner>("Spinner");
        done = true;
    }
    return r;
}

// `objects` scene objects under 10 parents; half run a routine, and with `spin` every one also
// has a frame hook.
void frameCost(benchmark::State& state, bool spin) {
    Engine engine(registry());
    const int n = static_cast<int>(state.range(0));
    std::vector<SceneObject*> parents;
    for (int p = 0; p < 10; ++p) parents.push_back(&engine.world().createObject("Group" + std::to_string(p)));
    for (int i = 0; i < n; ++i) {
        SceneObject& o = engine.world().createObject("O" + std::to_string(i), parents[i % 10]);
        auto* t = o.addComponent<Ticker>();
        if (i % 2 == 0) t->startRoutine(t->tick());
        if (spin) o.addComponent<Spinner>();
    }
    engine.frame(1.0 / 60);
    for (auto _ : state) engine.frame(1.0 / 60);
    state.counters["objects"] = n;
}

void BM_FrameHalfRoutines(benchmark::State& state) { frameCost(state, false); }
void BM_FrameHalfRoutinesAllUpdating(benchmark::State& state) { frameCost(state, true); }

// The same objects, but under inactive parents: what hidden content costs per frame.
void BM_FrameInactiveObjects(benchmark::State& state) {
    Engine engine(registry());
    SceneObject& hidden = engine.world().createObject("Hidden");
    for (int i = 0; i < state.range(0); ++i) {
        SceneObject& o = engine.world().createObject("O", &hidden);
        o.addComponent<Spinner>();
    }
    hidden.setActive(false);
    for (auto _ : state) engine.frame(1.0 / 60);
}

Json sceneOf(int n) {
    Json objects = Json::array();
    for (int g = 0; g < n / 50; ++g) {
        Json children = Json::array();
        for (int i = 0; i < 49; ++i)
            children.push_back({{"name", "Item" + std::to_string(i)},
                                {"position", {i * 0.1, 0, g * 0.1}},
                                {"components", Json::array({{{"type", "Spinner"}, {"fields", {{"speed", 45.0}}}}})}});
        objects.push_back({{"name", "Group" + std::to_string(g)}, {"children", children}});
    }
    return {{"name", "Bench"}, {"objects", objects}};
}

void BM_LoadScene(benchmark::State& state) {
    Engine engine(registry());
    const Json doc = sceneOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        SceneLoader loader(engine);
        auto roots = loader.buildScene("bench.json", doc);
        engine.world().bringSceneToLife(std::move(roots), engine.world().activeScene());
        state.PauseTiming();
        engine.world().replaceActiveScene("Empty", -1);
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(state.range(0));
}

// Loading a scene of N root objects and replacing it by the next scene: both stay linear in N.
void BM_LoadAndReplaceRoots(benchmark::State& state) {
    Engine engine(registry());
    const int n = static_cast<int>(state.range(0));
    Json doc = {{"name", "Roots"}, {"objects", Json::array()}};
    for (int i = 0; i < n; ++i) doc["objects"].push_back({{"name", "Root " + std::to_string(i)}});
    for (auto _ : state) {
        SceneLoader loader(engine);
        auto roots = loader.buildScene("bench.json", doc);
        engine.world().bringSceneToLife(std::move(roots), engine.world().activeScene());
        engine.world().replaceActiveScene("Empty", -1);
    }
    state.SetComplexityN(n);
}

}  // namespace

BENCHMARK(BM_FrameHalfRoutines)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameHalfRoutinesAllUpdating)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameInactiveObjects)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadScene)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAndReplaceRoots)->Arg(20000)->Arg(160000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK_MAIN();
