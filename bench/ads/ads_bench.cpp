// The ads layer's cost: its step at the start of a frame with no answer due (the banner shown,
// the service initialised), and scene loads with the kept ads object: each load's time, and
// the live ad objects and handlers after N loads (counters), which must not grow with N.
#include <benchmark/benchmark.h>

#include <memory>

#include "ads/mob_ads_network.h"
#include "game_modules.h"
#include "platform/adsdk/ads_sdk.h"
#include "platform/core/engine.h"
#include "platform/platform_modules.h"

using namespace velmora;

namespace {

struct Game {
    TypeRegistry registry;
    std::unique_ptr<Engine> engine;

    explicit Game(const char* scene) {
        registerModules(registry, platformModules());
        registerModules(registry, gameModules());
        engine = std::make_unique<Engine>(registry, EngineSettings{.assetRoot = VELMORA_ASSETS});
        installModules(*engine, platformModules());
        installModules(*engine, gameModules());
        std::string error;
        engine->scenes().loadBuildList(error);
        engine->prefs().setInt("Level_Number", 1);
        engine->scenes().loadNow(scene);
        // The service initialised and its three ads loaded.
        for (int i = 0; i < 90; ++i) engine->frame(1.0 / 60);
    }
};

// The SDK's step alone, as the frame runs it first thing: no answer due, a banner on screen.
void BM_AdsStepNoEventPending(benchmark::State& state) {
    Game game("LevelSelection");
    AdsSdk* sdk = adsSdk(*game.engine);
    if (!sdk || sdk->pendingAnswers() != 0) state.SkipWithError("the ads are not settled");
    for (auto _ : state) sdk->beginFrame();
    state.counters["banner_px"] = sdk ? sdk->bannerHeight() : 0;
}

// The same scene's whole frame, for scale.
void BM_LevelSelectionFrame(benchmark::State& state) {
    Game game("LevelSelection");
    for (auto _ : state) game.engine->frame(1.0 / 60);
}

// Loading the level list again and again from the menu: each load brings a copy of the ads
// object that removes itself. After the loads, the service still holds one banner, one
// interstitial and one rewarded ad with one handler per event.
void BM_SceneLoadWithKeptAds(benchmark::State& state) {
    Game game("MainMenu");
    Engine& e = *game.engine;
    int loads = 0;
    for (auto _ : state) {
        e.scenes().load(loads % 2 ? "MainMenu" : "LevelSelection");
        e.frame(1.0 / 60);
        e.frame(1.0 / 60);
        ++loads;
    }
    auto count = [](AdObject* ad, AdEventKind k) { return ad ? static_cast<double>(ad->on(k).handlerCount()) : -1.0; };
    state.counters["loads"] = loads;
    state.counters["banner_loaded_handlers"] = count(MobAdsNetwork::bannerView.get(), AdEventKind::Loaded);
    state.counters["rewarded_closed_handlers"] = count(MobAdsNetwork::rewardedAd.get(), AdEventKind::Closed);
    state.counters["interstitial_loaded_handlers"] = count(MobAdsNetwork::interstitial.get(), AdEventKind::Loaded);
    int ads = 0;
    e.world().forEachObject([&](SceneObject& o) {
        ads += o.name() == "Ads" && !o.parent();
        return true;
    });
    state.counters["ads_objects"] = ads;
}

}  // namespace

BENCHMARK(BM_AdsStepNoEventPending);
BENCHMARK(BM_LevelSelectionFrame);
BENCHMARK(BM_SceneLoadWithKeptAds)->Iterations(20);
BENCHMARK(BM_SceneLoadWithKeptAds)->Iterations(200);
BENCHMARK_MAIN();
