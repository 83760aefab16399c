// The ad placements and the rewarded offer.
#include "ads/ads_manager.h"

#include "ads/mob_ads_network.h"
#include "level/game_manager.h"
#include "platform/core/engine.h"

namespace velmora {

// Maps places in the game to banner and interstitial requests, and carries a rewarded offer from
// the ad to the claimed reward. The first manager created holds both instance and
// AdPlacements::current until it is destroyed. Calls arrive through showAd or the named
// operations, and the pause, resume, gameplay and loading paths share IsOnce. For the offer,
// ShowRewardedAd hands the service two callbacks, RewardSuccessfull opens the reward popup, and
// Claim moves on to the next level.
AdsManager* AdsManager::instance = nullptr;

// The showAd operation receives a plain int and casts it to adLocation; a number without a case of
// its own ends in the default branch of showAd and does nothing.
void AdsManager::describe(TypeBuilder<AdsManager>& t) {
    t.field("OnFailReward", &AdsManager::OnFailReward)
        .field("UnlockLevelPopup", &AdsManager::UnlockLevelPopup)
        .field("YourRewardIsHere", &AdsManager::YourRewardIsHere)
        .field("IsOnce", &AdsManager::IsOnce)
        .op("showAd", ArgKind::Int, [](AdsManager& m, const OpArg& a) { m.showAd(static_cast<adLocation>(std::get<int>(a))); })
        .op("MainMenuAds", &AdsManager::MainMenuAds)
        .op("Mode_Ls_Ads", &AdsManager::Mode_Ls_Ads)
        .op("LevelCompleteAds", &AdsManager::LevelCompleteAds)
        .op("LevelFailAds", &AdsManager::LevelFailAds)
        .op("LoadingAds", &AdsManager::LoadingAds)
        .op("PauseAds", &AdsManager::PauseAds)
        .op("GamePlayAds", &AdsManager::GamePlayAds)
        .op("ResumeAds", &AdsManager::ResumeAds)
        .op("ShowRewardedAd", &AdsManager::ShowRewardedAd)
        .op("RewardedVideo", &AdsManager::RewardedVideo)
        .op("RewardedVideoCancel", &AdsManager::RewardedVideoCancel)
        .op("RewardSuccessfull", &AdsManager::RewardSuccessfull)
        .op("RewardFailed", &AdsManager::RewardFailed)
        .op("Claim", &AdsManager::Claim);
}

void AdsManager::onCreate() {
    engine().world().keepAcrossLoads(object());
    // A later copy leaves before it touches the shared pointers, so the first manager stays in
    // charge.
    if (instance && instance != this) {
        engine().destroy(object());
        return;
    }
    instance = this;
    AdPlacements::current = this;
}

void AdsManager::onDestroy() {
    // The destroyed copy also comes through here and must not clear the pointers of the manager
    // still in use.
    if (instance != this) return;
    instance = nullptr;
    // Cleared only while it still points here, so another AdPlacements that has taken over stays
    // in place.
    if (AdPlacements::current == this) AdPlacements::current = nullptr;
}

void AdsManager::onStart() {
    if (instance != this) return;  // a copy on its way out
    if (MobAdsNetwork::instance) MobAdsNetwork::instance->InitializeAds();
}

void AdsManager::bannerAndInterstitial() {
    // The service is expected beside the manager; a scene without one shows nothing.
    MobAdsNetwork* service = MobAdsNetwork::instance;
    if (!service) return;
    service->showBanner();
    service->ShowInterstitial();
}

void AdsManager::showAd(adLocation Location) {
    switch (Location) {
        case adLocation::MainMenu: MainMenuAds(); break;
        case adLocation::ModeSelection:
        case adLocation::LevelSelection: Mode_Ls_Ads(); break;
        case adLocation::Loading:
        // Goes through the routine instead of a direct call because these two places also clear
        // IsOnce.
        case adLocation::Restart: startRoutine(WaitLoadingAds()); break;
        case adLocation::Pause: PauseAds(); break;
        case adLocation::Resume: ResumeAds(); break;
        case adLocation::GamePlay: GamePlayAds(); break;
        case adLocation::LevelComplete: LevelCompleteAds(); break;
        case adLocation::LevelFail: LevelFailAds(); break;
        default: break;  // Store, RewardedVideo and anything else: nothing
    }
}

void AdsManager::MainMenuAds() { bannerAndInterstitial(); }
void AdsManager::Mode_Ls_Ads() { bannerAndInterstitial(); }
void AdsManager::LevelCompleteAds() { bannerAndInterstitial(); }
void AdsManager::LevelFailAds() { bannerAndInterstitial(); }
void AdsManager::LoadingAds() { startRoutine(WaitLoadingAds()); }

Routine AdsManager::WaitLoadingAds() {
    // On the kept object, so the scene change that usually follows does not stop it.
    IsOnce = false;
    bannerAndInterstitial();
    co_await wait::seconds(0.2);
}

void AdsManager::PauseAds() {
    // One showing per pause: Pause, Pause asks for ads once, while Pause, Resume, Pause asks
    // twice.
    if (IsOnce) return;
    bannerAndInterstitial();
    IsOnce = true;
}

void AdsManager::GamePlayAds() {
    IsOnce = false;
    if (MobAdsNetwork::instance) MobAdsNetwork::instance->HideBanner();
}

void AdsManager::ResumeAds() {
    IsOnce = false;
    if (MobAdsNetwork::instance) MobAdsNetwork::instance->HideBanner();
}

// ---- the rewarded offer ---------------------------------------------------------------------------

void AdsManager::ShowRewardedAd() {
    if (MobAdsNetwork* service = MobAdsNetwork::instance) {
        // The callbacks hold a handle: they do nothing once this manager is gone.
        const Ref<AdsManager> self(this);
        service->ShowRewardedAd([self] { if (AdsManager* m = self.get()) m->RewardSuccessfull(); },
                                [self] { if (AdsManager* m = self.get()) m->RewardFailed(); });
    }
    // Set only while a level exists. RewardSuccessfull checks this flag, so an offer made outside
    // a level does not by itself unlock a reward.
    if (gameManager::instance) OnFailReward = true;
}

void AdsManager::RewardedVideo() {
    if (MobAdsNetwork::instance) MobAdsNetwork::instance->ShowRewardedVideo();
    // The popup closes whether or not there was a service to show the video.
    if (UnlockLevelPopup) UnlockLevelPopup->setActive(false);
}

void AdsManager::RewardedVideoCancel() {
    if (UnlockLevelPopup) UnlockLevelPopup->setActive(false);
}

void AdsManager::RewardSuccessfull() {
    // The level can be gone by the time the ad ends, so its manager is checked again here; without
    // it no popup opens.
    if (!OnFailReward || !gameManager::instance) return;
    if (YourRewardIsHere) YourRewardIsHere->setActive(true);
    gameManager::instance->OnFailAndRewardComplete();
}

// A failed ad changes no state and opens no popup; the method is there for the service callback
// and the named operation.
void AdsManager::RewardFailed() {}

void AdsManager::Claim() {
    gameManager* level = gameManager::instance;
    // Without a level nothing happens at all: the popup stays open and the time scale stays as it
    // was.
    if (!level) return;
    level->Next();
    // Time scale belongs to the engine, not the level, so it is put back to 1 here for play to go
    // on at normal speed.
    engine().time().setTimeScale(1);
    if (YourRewardIsHere) YourRewardIsHere->setActive(false);
}

}  // namespace velmora
