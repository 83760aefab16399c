// Per-frame cost of the tween pass with 10,000 tweens running at once: the pass alone
// (TweenSystem::update) and whole engine frames, for each kind of tween and for a mix.
// Loops run for ever, so every iteration measures the same steady state.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "platform/core/engine.h"
#include "platform/tween/tween_module.h"
#include "platform/tween/tween_system.h"

using namespace velmora;

// Counts heap allocations, to show that a frame of running tweens makes none.
static size_t g_allocations = 0;
// Replaces the program-wide allocation function, so allocations made inside the engine and the
// libraries through this form of new count too. A request for 0 bytes asks malloc for 1, because
// malloc(0) may return null and null has to mean failure here.
void* operator new(size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// The memory came from malloc, so both forms of delete must hand it to free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }

namespace {

// The order matters: Mix picks a kind with i % 5, so the five real kinds must keep the values 0 to
// 4 and Mix must stay outside them.
enum Kind { Move, Rotate, Turn, Scale, Jump, Mix };

struct Scene {
    TypeRegistry registry;
    std::unique_ptr<Engine> engine;

    Scene(int count, Kind kind) {
        registerTweenTypes(registry);
        engine = std::make_unique<Engine>(registry);
        installTween(*engine);
        TweenSystem& tw = tweens(*engine);
        for (int i = 0; i < count; ++i) {
            SceneObject& o = engine->world().createObject("T");
            // Cycles through 0 to 96, so durations run from 0.5 s to 1.46 s and the loop ends
            // spread over many frames instead of falling together; i = 100 gives f = 3 and 0.53 s.
            const float f = static_cast<float>(i % 97);
            const int k = kind == Mix ? i % 5 : kind;
            TweenHandle h;
            switch (k) {
            case Move: h = tw.moveLocal(o, Vec3(f, 1, 2), 0.5f + f * 0.01f); break;
            case Rotate: h = tw.rotateLocal(o, Vec3(f, 170, 10), 0.5f + f * 0.01f); break;
            case Turn: h = tw.turnLocal(o, Vec3(0, 0, 1), 90, 0.5f + f * 0.01f); break;
            case Scale: h = tw.scaleLocal(o, Vec3(2), 0.5f + f * 0.01f); break;
            default: h = tw.jump(o, Vec3(f, 0, 3), 0.5f, 2, 0.5f + f * 0.01f); break;
            }
            h.ease(i % 2 ? Ease::InOutBack : Ease::OutQuad).loops(-1, LoopMode::Yoyo).onComplete(Owner::permanent(), [] {});
        }
        engine->frame(1.0 / 60.0);  // every tween has started
    }
};

void BM_TweenPass(benchmark::State& state, int count, Kind kind) {
    Scene scene(count, kind);
    TweenSystem& tw = tweens(*scene.engine);
    // Read after the scene is built, so creating the objects and starting the tweens stays out of
    // the count.
    const size_t allocationsBefore = g_allocations;
    for (auto _ : state) {
        tw.update();
        // Makes the compiler treat the pass's writes to memory as observed, so it cannot drop
        // them.
        benchmark::ClobberMemory();
    }
    state.counters["allocs_per_frame"] = static_cast<double>(g_allocations - allocationsBefore) / static_cast<double>(state.iterations());
    state.counters["tweens"] = static_cast<double>(tw.count());
    // An inverted rate: 10,000 tweens in a 200 µs pass are 5e7 per second, inverted 2e-8 s, which
    // is 20 ns. The stored value is in seconds.
    state.counters["ns_per_tween"] = benchmark::Counter(static_cast<double>(tw.count()),
                                                        benchmark::Counter::kIsIterationInvariantRate |
                                                            benchmark::Counter::kInvert);
}

void BM_EngineFrame(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)), Mix);
    const size_t allocationsBefore = g_allocations;
    for (auto _ : state) scene.engine->frame(1.0 / 60.0);
    state.counters["allocs_per_frame"] = static_cast<double>(g_allocations - allocationsBefore) / static_cast<double>(state.iterations());
    state.counters["tweens"] = static_cast<double>(tweens(*scene.engine).count());
}

// A chain of short tweens, each started in the completion of the one before (the packing
// game's pattern), several links ending per frame.
void BM_ChainRestarts(benchmark::State& state) {
    Scene scene(0, Move);
    Engine& e = *scene.engine;
    SceneObject& o = e.world().createObject("Chain");
    // Captures by reference so that next can name itself while it is still being initialised. At
    // 0.004 s a link, about four links fit into a 16.7 ms frame.
    std::function<void()> next = [&] { tweens(e).moveLocal(o, Vec3(1), 0.004f).onComplete(Owner::permanent(), next); };
    next();
    for (auto _ : state) scene.engine->frame(1.0 / 60.0);
}

}  // namespace

BENCHMARK_CAPTURE(BM_TweenPass, move_10k, 10000, Move)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TweenPass, rotate_10k, 10000, Rotate)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TweenPass, turn_10k, 10000, Turn)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TweenPass, scale_10k, 10000, Scale)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TweenPass, jump_10k, 10000, Jump)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TweenPass, mix_10k, 10000, Mix)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TweenPass, mix_1k, 1000, Mix)->Unit(benchmark::kMicrosecond);
// Arg(0) measures a frame without tweens; subtracting it from the 10,000 run gives what the tweens
// add to a whole frame.
BENCHMARK(BM_EngineFrame)->Arg(0)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChainRestarts)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
