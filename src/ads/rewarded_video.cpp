// The standalone rewarded video.
#include "ads/rewarded_video.h"

#include "ads/ad_unit_settings.h"
#include "platform/core/engine.h"

namespace velmora {

// Keeps one rewarded ad in statics shared by its instances, and joinRun resets them when the SDK's
// run id changes. The first onStart schedules the load, the loading instance subscribes its own
// handlers, and any instance can then show the ad. The handlers only log, so another ad is loaded
// only by a further call to CreateAndLoadRewardedAd.
std::string RewardedVideo::NorixRewardedVideoID = kTestStandaloneRewardedUnit;
std::shared_ptr<RewardedAd> RewardedVideo::rewardedAd;
bool RewardedVideo::FirstTimeFlag = false;
std::string RewardedVideo::RewardedInterstitialFinal;
std::string RewardedVideo::adUnitId;
uint64_t RewardedVideo::runOfStatics = 0;

void RewardedVideo::describe(TypeBuilder<RewardedVideo>& t) {
    t.field("activeScene", &RewardedVideo::activeScene)
        .op("ShowRewardedAd", &RewardedVideo::ShowRewardedAd)
        .op("CreateAndLoadRewardedAd", &RewardedVideo::CreateAndLoadRewardedAd);
}

void RewardedVideo::joinRun() {
    AdsSdk* sdk = adsSdk(engine());
    // Run 0 stands for no SDK, which is also the initial value of runOfStatics.
    const uint64_t run = sdk ? sdk->runId() : 0;
    // Within one run this returns at once, so entry points can call it freely. Going from run 0 to
    // run 7, the first call resets the statics and the following ones do nothing.
    if (run == runOfStatics) return;
    runOfStatics = run;
    rewardedAd.reset();
    FirstTimeFlag = false;
    RewardedInterstitialFinal.clear();
    adUnitId.clear();
    // The default goes back in first, so an id configured for the previous run does not survive
    // when the settings hold none.
    NorixRewardedVideoID = kTestStandaloneRewardedUnit;
    if (auto units = AdUnitSettings::load(engine()); units.NorixRewardedVideoID) NorixRewardedVideoID = *units.NorixRewardedVideoID;
}

void RewardedVideo::onStart() {
    // Must come before the flag test: a flag left over from an earlier run would otherwise stop
    // this run from loading its ad.
    joinRun();
    if (FirstTimeFlag) return;
    FirstTimeFlag = true;
    RewardedInterstitialFinal = NorixRewardedVideoID;
    // The string is the name under which describe registers the load operation; keep the two the
    // same.
    schedule("CreateAndLoadRewardedAd", 1.0f);
}

void RewardedVideo::CreateAndLoadRewardedAd() {
    joinRun();
    AdsSdk* sdk = adsSdk(engine());
    if (!sdk) return;
    adUnitId = RewardedInterstitialFinal;
    rewardedAd = sdk->createRewarded(adUnitId);
    // The events go to the instance that performs the load, even when another instance shows the
    // ad.
    rewardedAd->on(AdEventKind::Loaded).subscribe(*this, &RewardedVideo::HandleRewardedAdLoaded);
    rewardedAd->on(AdEventKind::FailedToLoad).subscribe(*this, &RewardedVideo::HandleRewardedAdFailedToLoad);
    rewardedAd->on(AdEventKind::Opening).subscribe(*this, &RewardedVideo::HandleRewardedAdOpening);
    rewardedAd->on(AdEventKind::FailedToShow).subscribe(*this, &RewardedVideo::HandleRewardedAdFailedToShow);
    rewardedAd->on(AdEventKind::EarnedReward).subscribe(*this, &RewardedVideo::OnSuccess);
    rewardedAd->on(AdEventKind::Closed).subscribe(*this, &RewardedVideo::HandleRewardedAdClosed);
    rewardedAd->load(CreateAdRequest());
}

AdRequest RewardedVideo::CreateAdRequest() { return AdRequestBuilder().addKeyword("game").build(); }

void RewardedVideo::ShowRewardedAd() {
    joinRun();
    // An ad that is not ready is only logged; no load is started from here.
    if (rewardedAd && rewardedAd->isLoaded()) rewardedAd->show();
    else engine().log().info("Rewarded ad is not ready yet");
}

void RewardedVideo::HandleRewardedAdLoaded(const AdEventArgs&) { engine().log().info("RewardedAdLoaded event received"); }
void RewardedVideo::HandleRewardedAdFailedToLoad(const AdEventArgs& args) {
    engine().log().info("RewardedAdFailedToLoad event received with message: " + args.message);
}
void RewardedVideo::HandleRewardedAdOpening(const AdEventArgs&) { engine().log().info("RewardedAdOpening event received"); }
void RewardedVideo::HandleRewardedAdFailedToShow(const AdEventArgs& args) {
    engine().log().info("RewardedAdFailedToShow event received with message: " + args.message);
}
void RewardedVideo::HandleRewardedAdClosed(const AdEventArgs&) { engine().log().info("RewardedAdClosed event received"); }

void RewardedVideo::OnSuccess(const AdEventArgs&) {
    // The tag is the activeScene of the instance that loaded the ad, since its handlers are the
    // subscribed ones. A value outside the four cases logs nothing.
    switch (activeScene) {
        case ActiveScene::MainMenu: engine().log().info("onSuccess: MM"); break;
        case ActiveScene::Selection: engine().log().info("onSuccess: SS"); break;
        case ActiveScene::Level: engine().log().info("onSuccess: LS"); break;
        case ActiveScene::Gameplay: engine().log().info("onSuccess: GP"); break;
    }
}

}  // namespace velmora
