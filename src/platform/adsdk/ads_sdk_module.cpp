// The ads SDK's installation.
#include "platform/adsdk/ads_sdk_module.h"

#include "platform/adsdk/internal/network_runner.h"
#include "platform/core/engine.h"

namespace velmora {

AdsSdk& installAdsSdk(Engine& engine, const AdNetworkSettings& settings, AdsSdkThreading threading) {
    SimulatedNetwork network(settings, engine.settings().seed);
    auto runner = threading == AdsSdkThreading::SdkThread ? makeSdkThreadRunner(std::move(network))
                                                          : makeInlineRunner(std::move(network));
    AdsSdk& sdk = engine.addSystem(std::make_unique<AdsSdk>(engine, settings, std::move(runner)));
    // First thing after input: the SDK's answers reach the game before any hook of the frame,
    // and a full-screen ad takes the frame's pointer presses before the UI sees them.
    engine.onPhase(FramePhase::AfterInput, "adsdk: answers, then full-screen ad input", [&sdk] { sdk.beginFrame(); });
    return sdk;
}

// After the renderer in the table: the SDK fills the renderer's ad overlay.
const Module modules::adsdk{
    .name = "adsdk",
    .install = [](Engine& engine, const ModuleSettings& settings) {
#ifdef __EMSCRIPTEN__
        // The web build has one thread: the network answers as a step of the main loop.
        installAdsSdk(engine, settings.adsNetwork, AdsSdkThreading::Inline);
#else
        installAdsSdk(engine, settings.adsNetwork);
#endif
    },
};

}  // namespace velmora
