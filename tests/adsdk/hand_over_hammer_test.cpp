// The SDK thread's hand-over under load: many jobs asked for from many frames while the SDK
// thread answers them, whatever the threads' timing the delivered events are those of the
// inline network, in the same order. Run under the tsan preset, it is also the data-race check.
#include "ads_sdk_fixture.h"

#include <memory>

using namespace velmora;
using namespace velmora::test;

namespace {

std::vector<std::string> playRound(AdsSdkThreading threading, int round) {
    AdNetworkSettings settings;
    settings.fill = 0.7;
    settings.latency = 0.01 * (round % 3);  // 0 too: answers due in the frame after they are asked
    settings.close = 0;
    settings.video = 0.05;
    settings.fail = {"unit-3"};
    struct Run : AdsSdkTest {
        Run(const AdNetworkSettings& s, AdsSdkThreading th) : AdsSdkTest(s, th) {}
        void TestBody() override {}
        using AdsSdkTest::delivered;
        using AdsSdkTest::sdk;
        using AdsSdkTest::step;
    } t(settings, threading);
    std::vector<std::shared_ptr<FullScreenAd>> ads;
    for (int frame = 0; frame < 150; ++frame) {
        for (int k = 0; k < 6; ++k) {
            const std::string unit = "unit-" + std::to_string((frame + k) % 5);
            if (k % 2) ads.push_back(t.sdk->createRewarded(unit));
            else ads.push_back(t.sdk->createInterstitial(unit));
            ads.back()->load(AdRequestBuilder().build());
        }
        // Show what has loaded: rewarded videos end by themselves within a few frames.
        for (auto& ad : ads)
            if (ad->isLoaded() && !t.sdk->fullScreenShowing()) ad->show();
        if (ads.size() > 60) ads.erase(ads.begin(), ads.begin() + 30);
        t.step(0.004);
    }
    return t.delivered();
}

TEST(HandOverHammer, SdkThreadDeliversExactlyWhatTheInlineNetworkDoes) {
    for (int round = 0; round < 12; ++round) {
        const auto inlineRun = playRound(AdsSdkThreading::Inline, round);
        ASSERT_GT(inlineRun.size(), 500u);
        EXPECT_EQ(playRound(AdsSdkThreading::SdkThread, round), inlineRun) << "round " << round;
    }
}

}  // namespace
