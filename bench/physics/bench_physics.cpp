// Physics benchmarks: a frame with N trigger volumes, each crossed back and forth by a kinematic
// body moved by its transform; the same small scene beside 10,000 colliders under an inactive
// root; ray casts among 1,000 colliders; activating and hiding a level's worth of colliders.
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_module.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"

using namespace velmora;

namespace {

struct Counter : Component {
    long enters = 0, exits = 0;
    void onTriggerEnter(Collider&) override { ++enters; }
    void onTriggerExit(Collider&) override { ++exits; }
};

TypeRegistry& registry() {
    static TypeRegistry r;
    static bool done = false;
    if (!done) {
        registerPhysicsTypes(r);
        r.addComponent<Counter>("Counter");
        done = true;
    }
    return r;
}

// `n` trigger boxes on a grid, 4 apart, each with a counter; beside each a sphere on a kinematic
// body that swings through it (one crossing every 25 frames).
struct TriggerField {
    Engine engine{registry()};
    std::vector<SceneObject*> movers;
    std::vector<Counter*> counters;
    int frame = 0;

    explicit TriggerField(int n, SceneObject* parent = nullptr) {
        installPhysics(engine);
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
        for (int i = 0; i < n; ++i) {
            const Vec3 at(4.0f * (i % side), 0, 4.0f * (i / side));
            SceneObject& zone = engine.world().createObject("Zone", parent);
            zone.transform().setLocalPosition(at);
            auto* box = zone.addComponent<BoxCollider>();
            box->isTrigger = true;
            box->refresh();
            counters.push_back(zone.addComponent<Counter>());
            SceneObject& mover = engine.world().createObject("Mover", parent);
            mover.transform().setLocalPosition(at);
            mover.addComponent<SphereCollider>()->radius = 0.25f;
            mover.addComponent<Rigidbody>()->isKinematic = true;
            mover.getComponent<Rigidbody>()->refresh();
            movers.push_back(&mover);
        }
    }
    // One frame of 0.02 s (one physics step); the movers are placed first, as tweens would.
    void step() {
        ++frame;
        const float offset = 1.6f * std::sin(frame * 0.1257f);  // period 50 frames, |x| up to 1.6
        for (SceneObject* m : movers) {
            Vec3 p = m->transform().localPosition();
            p.x = std::floor(p.x / 4.0f + 0.5f) * 4.0f + offset;
            m->transform().setLocalPosition(p);
        }
        engine.frame(Time::kFixedStep);
    }
    long events() const {
        long e = 0;
        for (Counter* c : counters) e += c->enters + c->exits;
        return e;
    }
};

void BM_TriggerVolumes(benchmark::State& state) {
    TriggerField field(static_cast<int>(state.range(0)));
    for (int i = 0; i < 50; ++i) field.step();
    const long before = field.events();
    const int firstFrame = field.frame;
    for (auto _ : state) field.step();
    const int frames = field.frame - firstFrame;
    state.counters["volumes"] = static_cast<double>(state.range(0));
    state.counters["events_per_frame"] = frames ? static_cast<double>(field.events() - before) / frames : 0;
}
BENCHMARK(BM_TriggerVolumes)->Arg(0)->Arg(1)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A small active scene (10 volumes) with 0 or 10,000 colliders under an inactive root.
void BM_InactiveColliders(benchmark::State& state) {
    TriggerField field(10);
    SceneObject& hidden = field.engine.world().createObject("HiddenLevels");
    hidden.setActive(false);
    for (int i = 0; i < state.range(0); ++i) {
        SceneObject& o = field.engine.world().createObject("Wall", &hidden);
        o.transform().setLocalPosition(Vec3(0.5f * (i % 100), 0, 0.5f * (i / 100)));
        if (i % 2) o.addComponent<BoxCollider>()->isTrigger = (i % 4 == 1);
        else o.addComponent<SphereCollider>();
        if (i % 10 == 0) o.addComponent<Rigidbody>();
    }
    for (int i = 0; i < 50; ++i) field.step();
    for (auto _ : state) field.step();
    state.counters["inactive"] = static_cast<double>(state.range(0));
    state.counters["in_world"] = static_cast<double>(physics(field.engine).worldObjectCount());
}
BENCHMARK(BM_InactiveColliders)->Arg(0)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The nearest hit of a ray along a row of the field of `n` volumes (and as many movers), from
// outside it: the ray crosses every row's objects, the worst case for the field.
void BM_Raycast(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    TriggerField field(n);
    field.step();
    PhysicsSystem& p = physics(field.engine);
    const int rows = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    int i = 0;
    long hits = 0;
    for (auto _ : state) {
        const float z = 4.0f * static_cast<float>(i++ % rows);
        RaycastHit hit;
        hits += p.raycast(Vec3(-10, 0.1f, z), Vec3(1, 0, 0), 200, kDefaultRaycastLayers, &hit);
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit_rate"] = benchmark::Counter(static_cast<double>(hits), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Raycast)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Hiding and showing again a level root with `n` static box colliders (one toggle per iteration).
void BM_ToggleLevel(benchmark::State& state) {
    Engine engine(registry());
    installPhysics(engine);
    SceneObject& level = engine.world().createObject("Level");
    for (int i = 0; i < state.range(0); ++i) {
        SceneObject& o = engine.world().createObject("Part", &level);
        o.transform().setLocalPosition(Vec3(2.0f * (i % 20), 0, 2.0f * (i / 20)));
        o.addComponent<BoxCollider>();
    }
    for (auto _ : state) {
        level.setActive(false);
        level.setActive(true);
    }
    state.counters["colliders"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_ToggleLevel)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
