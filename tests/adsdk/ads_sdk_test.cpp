// The ads SDK over its simulated network: when answers come (never before their latency, in
// the order they are due), what the settings make of a load or a show, the full-screen ad's
// close control and reward, the presses it takes, and handlers that never outlive their owner.
#include "ads_sdk_fixture.h"

#include <memory>

#include "platform/input/input.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// Starts from default settings and lets `edit` change what a case needs, so each call states only
// its differences. The parameter is a plain function pointer: a lambda that captures something
// does not convert to it.
AdNetworkSettings with(void (*edit)(AdNetworkSettings&)) {
    AdNetworkSettings s;
    edit(s);
    return s;
}

class LoadTest : public AdsSdkTest {};

TEST_F(LoadTest, AnswersAfterTheLatencyOfRealTimeAndNotAFrameSooner) {
    auto ad = sdk->createInterstitial("unit-a");
    listener().listen(*ad);
    ad->load(AdRequestBuilder().addKeyword("game").addExtra("npa", "1").build());
    ASSERT_EQ(ads.size(), 1u);
    EXPECT_EQ(ads[0]["op"], "load");
    EXPECT_EQ(ads[0]["npa"], true);
    EXPECT_EQ(ads[0]["event"], nullptr);
    // Asked for at t = 0: due at 0.5 s; with frames of 0.1 s the fifth frame brings it.
    engine.time().setTimeScale(0);  // real time, not game time
    for (int i = 0; i < 4; ++i) step(0.1);
    EXPECT_TRUE(listener().heard.empty());
    EXPECT_FALSE(ad->isLoaded());
    step(0.1);
    EXPECT_EQ(listener().heard, std::vector<std::string>{"loaded"});
    EXPECT_TRUE(ad->isLoaded());
    EXPECT_EQ(sdk->pendingAnswers(), 0u);
}

struct LoadCase {
    const char* name;
    AdNetworkSettings settings;
    bool online;
    const char* heard;  // the start of what the listener hears
};

TEST(LoadOutcomes, SettingsAndReachabilityDecideEachLoad) {
    const LoadCase cases[] = {
        {"defaults fill", {}, true, "loaded"},
        {"a failing unit", with([](AdNetworkSettings& s) { s.fail = {"unit-a"}; }), true, "failedToLoad: Internal error: ad unit unit-a"},
        {"another unit fails", with([](AdNetworkSettings& s) { s.fail = {"unit-b"}; }), true, "loaded"},
        {"no fill", with([](AdNetworkSettings& s) { s.fill = 0; }), true, "failedToLoad: No fill"},
        {"offline", {}, false, "failedToLoad: Network error"},
    };
    for (const LoadCase& c : cases) {
        // TEST has no fixture, so each row builds its own engine and SDK, and no events carry
        // over. gtest leaves TestBody pure virtual, hence the empty override; the using lines make
        // the fixture's protected members reachable here.
        struct Run : AdsSdkTest {
            explicit Run(const AdNetworkSettings& s) : AdsSdkTest(s) {}
            void TestBody() override {}
            using AdsSdkTest::engine;
            using AdsSdkTest::listener;
            using AdsSdkTest::run;
            using AdsSdkTest::sdk;
        } t(c.settings);
        if (!c.online) t.engine.app().setReachability(Reachability::None);
        auto ad = t.sdk->createRewarded("unit-a");
        t.listener().listen(*ad);
        ad->load(AdRequestBuilder().build());
        t.run(0.6);
        ASSERT_EQ(t.listener().heard.size(), 1u) << c.name;
        EXPECT_EQ(t.listener().heard[0].rfind(c.heard, 0), 0u) << c.name << ": " << t.listener().heard[0];
    }
}

TEST(LoadOutcomes, FillShareIsDrawnFromTheSeedSameOnTheSdkThreadAndInline) {
    auto outcomes = [](AdsSdkThreading threading) {
        struct Run : AdsSdkTest {
            explicit Run(AdsSdkThreading th) : AdsSdkTest(with([](AdNetworkSettings& s) { s.fill = 0.5; }), th) {}
            void TestBody() override {}
            using AdsSdkTest::delivered;
            using AdsSdkTest::run;
            using AdsSdkTest::sdk;
        } t(threading);
        // The banners must stay alive until their answers come: a dropped ad object gets none, and
        // its event would be missing from the list.
        std::vector<std::shared_ptr<BannerView>> keep;
        for (int i = 0; i < 200; ++i) {
            keep.push_back(t.sdk->createBanner("unit-" + std::to_string(i), AdSize::SmartBanner, AdPosition::Top));
            keep.back()->load(AdRequestBuilder().build());
        }
        t.run(0.6);
        return t.delivered();
    };
    const auto threaded = outcomes(AdsSdkThreading::SdkThread);
    ASSERT_EQ(threaded.size(), 200u);
    // Compares the lists entry by entry, so the same units must fill in the same order both ways,
    // not merely as many of them.
    EXPECT_EQ(threaded, outcomes(AdsSdkThreading::Inline));
    const auto filled = std::count_if(threaded.begin(), threaded.end(), [](const std::string& s) { return s.ends_with(":loaded"); });
    // With a share of 0.5, 100 of the 200 loads are expected to fill, with a standard deviation of
    // about 7 (the root of 200 * 0.5 * 0.5). The bounds lie 40 away on either side.
    EXPECT_GT(filled, 60);
    EXPECT_LT(filled, 140);
}

// ---- full-screen ads ------------------------------------------------------------------------------

class FullScreenTest : public AdsSdkTest {
protected:
    // An answer takes 0.1 s, the close control works from 1 s and a video lasts 2 s. The run
    // lengths in the tests below are picked around these numbers, so changing one here means
    // checking them. The unit "broken" loads but fails at the show.
    FullScreenTest() : AdsSdkTest(with([](AdNetworkSettings& s) {
                            s.latency = 0.1;
                            s.close = 1;
                            s.video = 2;
                            s.showfail = {"broken"};
                        })) {}
    template <class Ad>
    std::shared_ptr<Ad> loaded(std::shared_ptr<Ad> ad) {
        // Runs 0.2 s to get past the 0.1 s latency, then clears the record so that a test sees
        // only what follows. The listener is shared, so events of earlier ads are cleared too.
        listener().listen(*ad);
        ad->load(AdRequestBuilder().build());
        run(0.2);
        listener().heard.clear();
        return ad;
    }
    // A missing point is reported as a test failure with the SDK's reason; (0, 0) is then returned
    // so the test goes on without reading an empty optional.
    Vec2 closePoint() {
        std::string why;
        auto p = sdk->closeControlPoint(why);
        EXPECT_TRUE(p) << why;
        return p.value_or(Vec2(0));
    }
};

TEST_F(FullScreenTest, InterstitialClosesOnlyOnceItsCloseWorksAndTakesThePressesMeanwhile) {
    auto ad = loaded(sdk->createInterstitial("unit-a"));
    ad->show();
    EXPECT_FALSE(ad->isLoaded());  // shown once per load
    step();
    EXPECT_EQ(listener().heard, std::vector<std::string>{"opening"});
    EXPECT_TRUE(sdk->fullScreenShowing());
    std::string why;
    EXPECT_FALSE(sdk->closeControlPoint(why));
    EXPECT_NE(why.find("works in"), std::string::npos) << why;

    // A press anywhere while the ad is up reaches nobody beneath it, the close included.
    engine.input().pointerDown({300, 300});
    step();
    EXPECT_FALSE(engine.input().pointerWentDown());
    EXPECT_TRUE(engine.input().pointerEvents().empty());
    engine.input().pointerUp();
    step();
    EXPECT_EQ(engine.input().pointerEvents().size(), 1u);  // the release still goes through

    // With the three single frames before it this makes 63 frames of 1/60 s, 1.05 s in all, just
    // past the 1 s close delay.
    run(1.0);
    const Vec2 p = closePoint();
    engine.input().pointerDown(p);
    step();
    EXPECT_FALSE(engine.input().pointerWentDown());
    engine.input().pointerUp();
    step();
    EXPECT_EQ(listener().heard, (std::vector<std::string>{"opening", "closed"}));
    EXPECT_FALSE(sdk->fullScreenShowing());

    // Shown again without a new load: the SDK refuses.
    ad->show();
    step();
    EXPECT_EQ(listener().heard.back().rfind("failedToShow: Ad not ready", 0), 0u);
}

TEST_F(FullScreenTest, RewardedVideoEarnsThenClosesByItselfOrClosesEarlyWithoutReward) {
    auto watched = loaded(sdk->createRewarded("unit-a"));
    watched->show();
    run(2.1);
    EXPECT_EQ(listener().heard, (std::vector<std::string>{"opening", "earnedReward", "closed"}));
    EXPECT_FALSE(sdk->fullScreenShowing());

    listener().heard.clear();
    auto early = loaded(sdk->createRewarded("unit-b"));
    early->show();
    // Falls between the two times: the close control works from 1 s, while the video would end at
    // 2 s.
    run(1.2);
    engine.input().pointerDown(closePoint());
    step();
    engine.input().pointerUp();
    // Runs well past the 2 s mark, so a reward still granted after the early close would be
    // recorded.
    run(2);
    EXPECT_EQ(listener().heard, (std::vector<std::string>{"opening", "closed"}));
}

TEST_F(FullScreenTest, ShowFailUnitAndSecondAdWhileOneIsUpFailToShow) {
    auto broken = loaded(sdk->createInterstitial("broken"));
    broken->show();
    step();
    ASSERT_EQ(listener().heard.size(), 1u);
    // The message is not the "Ad not ready" of an unloaded ad: the unit did load, and the refusal
    // belongs to the show.
    EXPECT_EQ(listener().heard[0].rfind("failedToShow: Internal error", 0), 0u);
    EXPECT_FALSE(sdk->fullScreenShowing());

    auto first = loaded(sdk->createInterstitial("unit-a"));
    // Loaded before either ad is shown, so a missing load cannot be why its show fails. The
    // refusal has the same words as for an ad without a load, so the message alone does not tell
    // the two apart.
    auto second = loaded(sdk->createRewarded("unit-b"));
    first->show();
    second->show();
    step();
    EXPECT_EQ(listener().heard, (std::vector<std::string>{"opening", "failedToShow: Ad not ready: load an ad before showing it"}));
}

// ---- owners and objects -----------------------------------------------------------------------------

TEST_F(LoadTest, HandlersGoWithTheirComponentAndUnsubscribeRemovesExactlyThePair) {
    auto ad = sdk->createInterstitial("unit-a");
    AdListener& kept = listener();
    AdListener& gone = *engine.world().createObject("Gone").addComponent<AdListener>();
    kept.listen(*ad);
    gone.listen(*ad);
    // Of `kept`, only its loaded handler goes; `gone` goes whole with its object.
    ad->on(AdEventKind::Loaded).unsubscribe(kept, &AdListener::loaded);
    ad->on(AdEventKind::Loaded).unsubscribe(kept, &AdListener::closed);  // not subscribed to that event: nothing
    // `gone` refers into the destroyed object and must not be read from here on; its removal is
    // checked through the handler count below.
    engine.destroy(gone.object());
    step();
    ad->load(AdRequestBuilder().build());
    run(0.6);
    // `kept` still listens for failedToLoad, so an empty record also rules out a failed load as
    // the reason for the silence.
    EXPECT_TRUE(kept.heard.empty());
    // Both gone from the loaded event: one unsubscribed, one dropped with its component.
    EXPECT_EQ(ad->on(AdEventKind::Loaded).handlerCount(), 0u);
}

TEST_F(LoadTest, DestroyedOrDroppedObjectsHearNothingMore) {
    auto destroyed = sdk->createBanner("unit-a", AdSize::SmartBanner, AdPosition::Top);
    auto dropped = sdk->createRewarded("unit-b");
    listener().listen(*destroyed);
    listener().listen(*dropped);
    destroyed->load(AdRequestBuilder().build());
    dropped->load(AdRequestBuilder().build());
    destroyed->destroy();
    dropped.reset();
    run(0.6);
    EXPECT_TRUE(listener().heard.empty());
    // The trace has no event either: the answers were dropped before delivery, not just left
    // unheard. Its entries 0 and 1 are the two loads, which puts the destroy at index 2.
    EXPECT_TRUE(delivered().empty());
    EXPECT_EQ(ads[2]["op"], "destroy");
    EXPECT_FALSE(destroyed->isShown());
}

TEST(AdsSdkExit, EndingTheRunDoesNotWaitForAnswersOwedAndLeavesKeptObjectsQuiet) {
    std::shared_ptr<InterstitialAd> kept;
    {
        TypeRegistry registry;
        Engine engine(registry);
        // The answer is due in a day, so it is certain to be owed when the scope ends; an exit
        // that waited for it would hang the test.
        AdsSdk& sdk = installAdsSdk(engine, with([](AdNetworkSettings& s) { s.latency = 86400; }));
        kept = sdk.createInterstitial("unit-a");
        kept->load(AdRequestBuilder().build());
        engine.frame(1.0 / 60);
        EXPECT_EQ(sdk.pendingAnswers(), 1u);
    }
    // The SDK has gone; the ad object a class-wide field kept answers nothing and crashes nothing.
    EXPECT_FALSE(kept->isLoaded());
    kept->show();
    kept->load(AdRequestBuilder().build());
}

}  // namespace
