// The ad service, the placements and the rewarded offer on a small scene with the kept ads
// object (service, manager and the two popups), over the simulated network: the rules the
// end-to-end scripts do not show.
#include "../support/game_fixture.h"
#include "ads/ads_manager.h"
#include "ads/concent_and_policy.h"
#include "ads/mob_ads_network.h"
#include "level/game_manager.h"
#include "level/save_keys.h"
#include "platform/ui/rect_transform.h"

using namespace velmora;
using namespace velmora::test;

namespace {

Json adsObject(const std::vector<std::string>& interstitialIds) {
    return {{"name", "Ads"},
            {"components",
             {{{"type", "MobAdsNetwork"}, {"fields", {{"InterstitialIds", interstitialIds}}}},
              {{"type", "AdsManager"}, {"fields", {{"UnlockLevelPopup", "/Ads/Unlock"}, {"YourRewardIsHere", "/Ads/Reward"}}}}}},
            {"children", {{{"name", "Unlock"}, {"active", false}}, {{"name", "Reward"}, {"active", false}}}}};
}

// A level controller with three records and nothing else: enough for its instance and progress.
Json level() {
    return {{"name", "Game"}, {"components", {{{"type", "gameManager"}, {"fields", {{"AllLevelsData", {Json::object(), Json::object(), Json::object()}}}}}}}};
}

class AdsTest : public GameTest {
protected:
    // Loads a scene with the ads object (and a level when asked) and lets the service initialise.
    MobAdsNetwork& start(bool withLevel, std::vector<std::string> ids = {"i-1", "i-2", "i-3"}) {
        Json objects = {adsObject(ids)};
        if (withLevel) objects.push_back(level());
        loadScene("GamePlay", Json{{"objects", objects}}.dump());
        run(1.1);  // initialise (0.5 s), then the three loads (0.5 s)
        EXPECT_TRUE(MobAdsNetwork::instance && MobAdsNetwork::instance->initialized);
        events.clear();
        return *MobAdsNetwork::instance;
    }
    AdsManager& manager() { return *AdsManager::instance; }
    // The ad calls and events traced since the last clear, as "op format".
    std::vector<std::string> adCalls() const {
        std::vector<std::string> out;
        for (const Json& e : events)
            if (e["ev"] == "ad") out.push_back(e["op"].get<std::string>() + (e["format"].is_null() ? "" : " " + e["format"].get<std::string>()));
        return out;
    }
};

TEST_F(AdsTest, InterstitialRotationStepsWrapsAndTakesTheStepForAnIndexPastTheEnd) {
    struct Case {
        const char* name;
        std::vector<std::string> ids;
        int counterBefore;
        int index;  // -1: the rotation step LoadInterstitial()
        int counterAfter;
        const char* unit;
    };
    const Case cases[] = {
        {"index in range keeps the counter", {"a", "b", "c"}, 0, 2, 0, "c"},
        {"index past the end steps", {"a", "b", "c"}, 0, 5, 1, "b"},
        {"index at the end from the last wraps", {"a", "b", "c"}, 2, 3, 0, "a"},
        {"step from the last wraps", {"a", "b", "c"}, 2, -1, 0, "a"},
        {"one unit: every step reloads it", {"a"}, 0, -1, 0, "a"},
        {"negative index steps", {"a", "b", "c"}, 1, -7, 2, "c"},
    };
    for (const Case& c : cases) {
        MobAdsNetwork& svc = start(false, c.ids);
        svc.interstitialCounter = c.counterBefore;
        if (c.index == -1) svc.LoadInterstitial();
        else svc.LoadInterstitial(c.index);
        EXPECT_EQ(svc.interstitialCounter, c.counterAfter) << c.name;
        ASSERT_TRUE(MobAdsNetwork::interstitial) << c.name;
        EXPECT_EQ(MobAdsNetwork::interstitial->unit(), c.unit) << c.name;
        engine.destroy(svc.object());
        step();
    }
}

TEST_F(AdsTest, NoInterstitialUnitsMeansNoneAskedForAndOneWarning) {
    MobAdsNetwork& svc = start(false, {});
    EXPECT_FALSE(MobAdsNetwork::interstitial);
    svc.ShowInterstitial();
    svc.LoadInterstitial(0);
    EXPECT_FALSE(MobAdsNetwork::interstitial);
    EXPECT_EQ(svc.interstitialCounter, 0);
    int warnings = 0;
    for (const LogLine& line : engine.log().lines())
        warnings += line.message.find("InterstitialIds is empty") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

TEST_F(AdsTest, BannerTakesTheVisibilityLastAskedForWhenItsAdArrives) {
    MobAdsNetwork& svc = start(false);
    ASSERT_TRUE(MobAdsNetwork::bannerView && MobAdsNetwork::bannerView->isShown());
    // A new banner view; hidden, then shown, then hidden again before its ad comes.
    svc.loadBanner();
    svc.HideBanner();
    svc.showBanner();
    svc.HideBanner();
    run(0.6);
    EXPECT_FALSE(MobAdsNetwork::bannerView->isShown());
    svc.loadBanner();
    svc.HideBanner();
    svc.showBanner();
    run(0.6);
    EXPECT_TRUE(MobAdsNetwork::bannerView->isShown());
    // The old views were destroyed when replaced, never piled up on screen.
    EXPECT_EQ(svc.statusOfBanner, BannerStatus::Show);
}

TEST_F(AdsTest, ShowBannerBeforeInitialisingCreatesAndLoadsABannerAtOnce) {
    loadScene("GamePlay", Json{{"objects", {adsObject({"i-1"})}}}.dump());
    ASSERT_FALSE(MobAdsNetwork::bannerView);
    MobAdsNetwork::instance->showBanner();
    ASSERT_TRUE(MobAdsNetwork::bannerView);
    EXPECT_EQ(adCalls().back(), "load banner");
}

TEST_F(AdsTest, ASecondShowRewardedAdReplacesTheCallbacksOfTheFirst) {
    MobAdsNetwork& svc = start(true);
    int first = 0, second = 0, failed = 0;
    svc.ShowRewardedAd([&] { ++first; }, [&] { ++failed; });
    svc.ShowRewardedAd([&] { ++second; }, [&] { ++failed; });
    EXPECT_TRUE(at("/Ads/Unlock").activeSelf());
    svc.ShowRewardedVideo();
    run(15.1);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(failed, 0);
}

TEST_F(AdsTest, NoRewardedAdLoadedFailsAtOnceWithoutThePopup) {
    MobAdsNetwork& svc = start(true);
    MobAdsNetwork::rewardedAd->show();  // spend it: the next one is still loading
    step();
    int failed = 0;
    svc.ShowRewardedAd([] {}, [&] { ++failed; });
    EXPECT_EQ(failed, 1);  // inside the call
    EXPECT_FALSE(at("/Ads/Unlock").activeSelf());
    EXPECT_EQ(engine.log().lines().back().message, "Rewarded ad is not ready yet");
}

TEST_F(AdsTest, ARewardEarnedOutsideALevelGrantsNothing) {
    start(false);
    AdsManager& m = manager();
    m.ShowRewardedAd();
    EXPECT_FALSE(m.OnFailReward);
    EXPECT_FALSE(at("/Ads/Unlock").activeSelf());  // no level: nothing visible
    MobAdsNetwork::instance->ShowRewardedVideo();
    run(15.1);
    EXPECT_EQ(prefWrites(keys::kLevelNumber), 0);
    EXPECT_FALSE(at("/Ads/Reward").activeSelf());

    // An offer made in a level whose scene has gone by the time the reward comes: nothing either.
    loadScene("GamePlay", Json{{"objects", {level()}}}.dump());
    run(1);
    events.clear();  // the level's start writes the level it mends the missing number to
    m.ShowRewardedAd();
    EXPECT_TRUE(m.OnFailReward);
    m.RewardedVideo();
    loadScene("MainMenu", R"({"objects": [{"name": "Menu"}]})");
    run(15.1);
    EXPECT_EQ(prefWrites(keys::kLevelNumber), 0);
    EXPECT_FALSE(at("/Ads/Reward").activeSelf());
}

TEST_F(AdsTest, PauseShowsItsAdsOnceUntilPlayResumesAndStoreOrRewardedPlacesCallNothing) {
    start(true);
    AdsManager& m = manager();
    m.showAd(adLocation::Store);
    m.showAd(adLocation::RewardedVideo);
    EXPECT_TRUE(adCalls().empty());
    m.showAd(adLocation::Pause);
    const auto firstPause = adCalls();
    EXPECT_EQ(firstPause, (std::vector<std::string>{"show banner", "isLoaded interstitial", "show interstitial"}));
    events.clear();
    m.showAd(adLocation::Pause);
    EXPECT_TRUE(adCalls().empty());
    m.showAd(adLocation::Resume);
    EXPECT_EQ(adCalls(), std::vector<std::string>{"hide banner"});
    events.clear();
    run(4);
    events.clear();
    m.showAd(adLocation::Pause);
    EXPECT_EQ(adCalls().front(), "show banner");
    EXPECT_TRUE(m.IsOnce);
}

TEST_F(AdsTest, ASecondAdsObjectInALaterSceneRemovesItselfAndTheFirstKeepsItsState) {
    MobAdsNetwork& svc = start(true);
    AdsManager& m = manager();
    m.PauseAds();
    loadScene("MainMenu", Json{{"objects", {adsObject({"other"})}}}.dump());
    run(1);
    EXPECT_EQ(MobAdsNetwork::instance, &svc);
    EXPECT_EQ(AdsManager::instance, &m);
    EXPECT_TRUE(m.IsOnce);
    EXPECT_EQ(svc.InterstitialIds, (std::vector<std::string>{"i-1", "i-2", "i-3"}));
    int adsRoots = 0;
    engine.world().forEachObject([&](SceneObject& o) {
        adsRoots += o.name() == "Ads" && !o.parent();
        return true;
    });
    EXPECT_EQ(adsRoots, 1);
    // The copy made no SDK call of its own.
    for (const std::string& c : adCalls()) EXPECT_NE(c, "initialize");
}

}  // namespace

namespace {

// The consent components: an answer asked once and kept; the silent one overwrites a refusal.
TEST_F(AdsTest, ConsentIsAskedOnceAndTheSilentComponentOverwritesARefusal) {
    auto scene = [](const char* type) {
        return Json{{"objects",
                     {adsObject({"i-1"}),
                      {{"name", "Consent"},
                       {"components", {{{"type", type}, {"fields", Json::object()}}}},
                       {"children", {{{"name", "Panel"}, {"active", false}}}}}}}};
    };
    Json first = scene("ConcentAndPolicy");
    first["objects"][1]["components"][0]["fields"] = {{"consentPanel", "/Consent/Panel"}};
    loadScene("MainMenu", first.dump());
    run(1);
    EXPECT_TRUE(at("/Consent/Panel").activeSelf());
    at("/Consent").getComponent<ConcentAndPolicy>()->Decline();
    EXPECT_EQ(engine.prefs().getInt(keys::kConsentSet, -1), 0);
    EXPECT_FALSE(at("/Consent/Panel").activeSelf());
    run(1.1);
    EXPECT_TRUE(MobAdsNetwork::instance->initialized);
    EXPECT_TRUE(MobAdsNetwork::instance->CreateAdRequest().nonPersonalised());

    loadScene("GamePlay", scene("NewBehaviourScript").dump());
    run(0.1);
    EXPECT_EQ(engine.prefs().getInt(keys::kConsentSet), 1);
    EXPECT_FALSE(MobAdsNetwork::instance->CreateAdRequest().nonPersonalised());
}

}  // namespace

namespace {

// A control in the top band moves down by the banner's overlap while the banner shows, and back.
TEST_F(AdsTest, BannerRoomMovesATopControlClearOfTheBannerAndBack) {
    Json control = {{"name", "Music"},
                    {"components",
                     {{{"type", "RectTransform"}, {"fields", {{"anchoredPosition", {280, 565}}, {"sizeDelta", {100, 100}}}}},
                      {{"type", "BannerRoom"}}}}};
    // Clear of the banner by itself (top edge 640 + 480 + 50 = 1170), but keeping 60 px above it.
    Json title = {{"name", "Title"},
                  {"components",
                   {{{"type", "RectTransform"}, {"fields", {{"anchoredPosition", {0, 480}}, {"sizeDelta", {300, 100}}}}},
                    {{"type", "BannerRoom"}, {"fields", {{"clearAbove", 60}}}}}}};
    Json canvas = {{"name", "Canvas"}, {"components", {{{"type", "Canvas"}}}}, {"children", {control, title}}};
    loadScene("MainMenu", Json{{"objects", {adsObject({"i-1"}), canvas}}}.dump());
    auto y = [&] { return at("/Canvas/Music").getComponent<RectTransform>()->anchoredPosition.y; };
    auto titleY = [&] { return at("/Canvas/Title").getComponent<RectTransform>()->anchoredPosition.y; };
    EXPECT_FLOAT_EQ(y(), 565);
    run(1.2);  // initialised, banner loaded and shown (100 px at 720 wide)
    ASSERT_TRUE(MobAdsNetwork::bannerView && MobAdsNetwork::bannerView->isShown());
    // Its top edge was at 640 + 565 + 50 = 1255; the banner's lower edge is at 1180.
    EXPECT_NEAR(y(), 565 - 75, 0.01);
    EXPECT_NEAR(titleY(), 480 - 50, 0.01);  // 1170 + 60 against 1180
    MobAdsNetwork::instance->HideBanner();
    step();
    step();
    EXPECT_NEAR(y(), 565, 0.01);
    EXPECT_NEAR(titleY(), 480, 0.01);
}

}  // namespace
