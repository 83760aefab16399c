// Owned callbacks: the Signal list itself (exact disconnect, snapshot while emitting, dropping
// entries whose owner is gone), and one table with every callback API of the engine, each
// checked to fire while its owner lives and never once the owner is queued for destruction or
// freed. The callbacks touch their owner's memory, so a call after the free is a sanitizer error.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/event_list.h"
#include "platform/tween/tween_module.h"
#include "platform/tween/tween_system.h"

using namespace velmora;
namespace fs = std::filesystem;

namespace {

struct Probe : Component {
    int hits = 0;
};

// ---- the list --------------------------------------------------------------------------------

TEST(Signal, DisconnectRemovesExactlyThatConnection) {
    Signal<int> a, b;
    std::vector<std::string> calls;
    const Connection first = a.connect(Owner::permanent(), [&](int v) { calls.push_back("first " + std::to_string(v)); });
    const Connection second = a.connect(Owner::permanent(), [&](int v) { calls.push_back("second " + std::to_string(v)); });
    const Connection other = b.connect(Owner::permanent(), [&](int) { calls.push_back("other"); });

    EXPECT_FALSE(a.disconnect(other));  // another list's connection removes nothing here
    EXPECT_TRUE(a.disconnect(first));
    EXPECT_FALSE(a.disconnect(first));  // only once
    EXPECT_FALSE(a.disconnect(Connection{}));
    a.emit(1);
    b.emit(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"second 1", "other"}));
    EXPECT_NE(first, second);
}

TEST(Signal, EmitRunsOverTheListAsItWasWhenItBegan) {
    Signal<> s;
    std::vector<std::string> calls;
    Connection late, victim;
    s.connect(Owner::permanent(), [&] {
        calls.push_back("adder");
        late = s.connect(Owner::permanent(), [&] { calls.push_back("late"); });
        s.disconnect(victim);
    });
    Connection self;
    self = s.connect(Owner::permanent(), [&] {
        calls.push_back("self");
        s.disconnect(self);  // removing the running callback is safe
        calls.push_back("self still running");
    });
    victim = s.connect(Owner::permanent(), [&] { calls.push_back("victim"); });

    s.emit();
    EXPECT_EQ(calls, (std::vector<std::string>{"adder", "self", "self still running"}));
    calls.clear();
    s.emit();  // the adder connects another late one; this one runs now
    EXPECT_EQ(calls, (std::vector<std::string>{"adder", "late"}));
}

TEST(Signal, NestedEmitAndClearingWhileEmitting) {
    Signal<int> s;
    std::vector<int> seen;
    s.connect(Owner::permanent(), [&](int depth) {
        seen.push_back(depth);
        if (depth < 2) s.emit(depth + 1);
    });
    s.connect(Owner::permanent(), [&](int depth) {
        seen.push_back(10 + depth);
        if (depth == 0) s.disconnectAll();
    });
    s.emit(0);
    // Depth 0 runs the first, which nests to 1 and 2; then the second at depths 2, 1, 0.
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 12, 11, 10}));
    EXPECT_TRUE(s.empty());
    seen.clear();
    s.emit(0);
    EXPECT_TRUE(seen.empty());
}

TEST(Signal, EntriesOfGoneOwnersAreDroppedNotKept) {
    TypeRegistry registry;
    registry.addComponent<Probe>("Probe");
    Engine engine(registry);
    Signal<> s;
    int calls = 0;
    // Scene loads that each subscribe a fresh owner must not pile up dead entries.
    for (int i = 0; i < 5; ++i) {
        SceneObject& o = engine.world().createObject("Owner");
        s.connect(o.addComponent<Probe>(), [&] { ++calls; });
        engine.destroy(o);
        engine.frame(0.02);
    }
    EXPECT_EQ(s.size(), 1u);  // connecting drops the gone ones; the last waits for an emit
    s.emit();
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(s.empty());

    // Nor can an owner already gone connect.
    SceneObject& o = engine.world().createObject("Late");
    Probe* p = o.addComponent<Probe>();
    engine.destroy(o);
    EXPECT_FALSE(s.connect(p, [&] { ++calls; }));

    Lifetime lifetime;
    s.connect(lifetime, [&] { ++calls; });
    s.emit();
    lifetime.end();
    s.emit();
    EXPECT_EQ(calls, 1);
}

// ---- every callback API, owner destroyed before the callback fires -------------------------

struct Bench {
    TypeRegistry registry;
    fs::path root;
    std::unique_ptr<Engine> engine;
    EventList events;  // held by something that outlives the owner (a button, say)

    Bench() {
        static int n = 0;
        root = fs::temp_directory_path() / ("velmora-owner-test-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
        fs::create_directories(root / "scenes");
        std::ofstream(root / "scenes/build.json") << R"({"scenes": ["Empty"]})";
        std::ofstream(root / "scenes/Empty.json") << R"({"objects": []})";
        registry.addComponent<Probe>("Probe");
        registerTweenTypes(registry);
        engine = std::make_unique<Engine>(registry, EngineSettings{.assetRoot = root.string()});
        installTween(*engine);
        std::string error;
        EXPECT_TRUE(engine->scenes().loadBuildList(error)) << error;
    }
    ~Bench() {
        engine.reset();
        fs::remove_all(root);
    }
};

struct CallbackCase {
    const char* api;
    // Subscribes a callback owned by `owner` that bumps `fired` and writes to the owner.
    std::function<void(Bench&, Probe* owner, int& fired)> subscribe;
    // Makes the callback due; returns once it would have run.
    std::function<void(Bench&)> fire;
};

const std::vector<CallbackCase>& callbackCases() {
    static const std::vector<CallbackCase> cases = {
        {"tween completion (of another object)",
         [](Bench& b, Probe* owner, int& fired) {
             SceneObject& lid = b.engine->world().createObject("Lid");  // outlives the owner
             tweens(*b.engine).moveLocal(lid, Vec3(1, 0, 0), 0.1f).onComplete(owner, [owner, &fired] {
                 ++owner->hits;
                 ++fired;
             });
         },
         [](Bench& b) {
             for (int i = 0; i < 8; ++i) b.engine->frame(0.02);
         }},
        {"pause listener",
         [](Bench& b, Probe* owner, int& fired) {
             b.engine->app().addPauseListener(owner, [owner, &fired](bool) {
                 ++owner->hits;
                 ++fired;
             });
         },
         [](Bench& b) {
             b.engine->app().setPaused(true);
             b.engine->app().setPaused(false);
         }},
        {"scene-loaded listener",
         [](Bench& b, Probe* owner, int& fired) {
             b.engine->scenes().addLoadedListener(owner, [owner, &fired](Scene&) {
                 ++owner->hits;
                 ++fired;
             });
         },
         [](Bench& b) { b.engine->scenes().loadNow("Empty"); }},
        {"event list listener",
         [](Bench& b, Probe* owner, int& fired) {
             b.events.addListener(owner, [owner, &fired](const OpArg&) {
                 ++owner->hits;
                 ++fired;
             });
         },
         [](Bench& b) { b.events.invoke(); }},
        {"log listener",
         [](Bench& b, Probe* owner, int& fired) {
             b.engine->log().addListener(owner, [owner, &fired](LogLevel, const std::string&) {
                 ++owner->hits;
                 ++fired;
             });
         },
         [](Bench& b) { b.engine->log().info("a line"); }},
        {"main-thread post from another thread",
         [](Bench& b, Probe* owner, int& fired) {
             const Owner target(owner);  // made on the main thread, copied to the worker
             MainThreadQueue& queue = b.engine->mainThread();
             std::thread worker([&queue, target, owner, &fired] {
                 queue.post(target, [owner, &fired] {
                     ++owner->hits;
                     ++fired;
                 });
             });
             worker.join();
         },
         [](Bench& b) { b.engine->frame(0.0); }},
    };
    return cases;
}

enum class Gone { Alive, Queued, Freed };

TEST(OwnerBoundCallbacks, NeverRunOnceTheirOwnerIsDestroyed) {
    for (const CallbackCase& c : callbackCases()) {
        for (Gone gone : {Gone::Alive, Gone::Queued, Gone::Freed}) {
            SCOPED_TRACE(std::string(c.api) + (gone == Gone::Alive ? ", owner alive" : gone == Gone::Queued ? ", owner queued for destruction" : ", owner freed"));
            Bench b;
            // The owner sits under a parent, as a component of a scene's object would; the
            // parent is what gets destroyed. Kept across loads, so only that destroys it.
            SceneObject& parent = b.engine->world().createObject("Panel");
            b.engine->world().keepAcrossLoads(parent);
            SceneObject& holder = b.engine->world().createObject("Holder", &parent);
            Probe* owner = holder.addComponent<Probe>();
            int fired = 0;
            c.subscribe(b, owner, fired);
            if (gone != Gone::Alive) b.engine->destroy(parent);
            // A frame of no time frees the owner without making anything due.
            if (gone == Gone::Freed) b.engine->frame(0.0);
            c.fire(b);
            if (gone == Gone::Alive) {
                EXPECT_GE(fired, 1);
                EXPECT_EQ(owner->hits, fired);
            } else {
                EXPECT_EQ(fired, 0);
            }
        }
    }
}

}  // namespace
