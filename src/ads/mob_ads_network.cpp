// The ad service.
#include "ads/mob_ads_network.h"

#include "ads/ads_manager.h"
#include "level/game_manager.h"
#include "level/save_keys.h"
#include "platform/core/engine.h"

namespace velmora {

// Runs the process-wide ad service. InitializeAds brings up the SDK, its completion callback loads
// each format whose flag is set, and SDK events then drive the logging, the reloads and the
// rewarded callbacks. The ad objects are static, while ids, flags and callbacks belong to the
// component published in instance. Interstitial and rewarded ads are replaced after they close:
// their handlers come off first, then a new object is loaded. Every load request passes through
// CreateAdRequest, so the consent answer is read afresh at each load.
MobAdsNetwork* MobAdsNetwork::instance = nullptr;
std::shared_ptr<BannerView> MobAdsNetwork::bannerView;
std::shared_ptr<InterstitialAd> MobAdsNetwork::interstitial;
std::shared_ptr<RewardedAd> MobAdsNetwork::rewardedAd;

// LoadInterstitial is overloaded, so its op goes through a lambda that unpacks an int; the
// registered name therefore reaches the indexed version, not the rotation step.
void MobAdsNetwork::describe(TypeBuilder<MobAdsNetwork>& t) {
    t.field("statusOfBanner", &MobAdsNetwork::statusOfBanner)
        .field("BannerID", &MobAdsNetwork::BannerID)
        .field("RewardedVideoId", &MobAdsNetwork::RewardedVideoId)
        .field("PackageName", &MobAdsNetwork::PackageName)
        .field("InterstitialIds", &MobAdsNetwork::InterstitialIds)
        .field("interstitialCounter", &MobAdsNetwork::interstitialCounter)
        .field("initialized", &MobAdsNetwork::initialized)
        .field("initializedCalled", &MobAdsNetwork::initializedCalled)
        .field("bannerUsed", &MobAdsNetwork::bannerUsed)
        .field("intersitialUsed", &MobAdsNetwork::intersitialUsed)
        .field("rewardedAdUsed", &MobAdsNetwork::rewardedAdUsed)
        .op("InitializeAds", &MobAdsNetwork::InitializeAds)
        .op("loadBanner", &MobAdsNetwork::loadBanner)
        .op("showBanner", &MobAdsNetwork::showBanner)
        .op("HideBanner", &MobAdsNetwork::HideBanner)
        .op("LoadInterstitial", ArgKind::Int, [](MobAdsNetwork& s, const OpArg& a) { s.LoadInterstitial(std::get<int>(a)); })
        .op("ShowInterstitial", &MobAdsNetwork::ShowInterstitial)
        .op("RateUs", &MobAdsNetwork::RateUs)
        .op("CreateAndLoadRewardedAd", &MobAdsNetwork::CreateAndLoadRewardedAd)
        .op("ShowRewardedVideo", &MobAdsNetwork::ShowRewardedVideo);
}

AdsSdk* MobAdsNetwork::sdk() { return adsSdk(engine()); }

void MobAdsNetwork::onCreate() {
    // The first copy keeps the role. A later one leaves before it touches instance or reads the
    // settings, so the running service is unaffected.
    if (instance && instance != this) {
        engine().destroy(object());
        return;
    }
    engine().world().keepAcrossLoads(object());
    instance = this;
    // Each setting is optional: one that is absent leaves the component's current value in place.
    const AdUnitSettings units = AdUnitSettings::load(engine());
    if (units.PackageName) PackageName = *units.PackageName;
    if (units.BannerID) BannerID = *units.BannerID;
    if (units.RewardedVideoId) RewardedVideoId = *units.RewardedVideoId;
    if (units.InterstitialIds) InterstitialIds = *units.InterstitialIds;
}

void MobAdsNetwork::onDestroy() {
    // A duplicate is torn down as well, and it must not clear the instance or the ad objects the
    // surviving copy is using.
    if (instance != this) return;
    instance = nullptr;
    // The end of the run: the ad objects go with the service.
    bannerView.reset();
    interstitial.reset();
    rewardedAd.reset();
}

void MobAdsNetwork::onStart() {
    if (instance != this) return;  // a copy on its way out
    if (InterstitialIds.empty())
        engine().log().warning("MobAdsNetwork: InterstitialIds is empty: no interstitial is loaded or shown");
    if (instance->initialized) return;
    // The name is needed for the store link in RateUs. An empty one is only logged; the ads do not
    // depend on it here.
    if (PackageName.empty()) engine().log().error("Enter a valid package name in inspector view!");
    else engine().log().info("Package Name IS :" + PackageName);
}

// ---- initialisation -----------------------------------------------------------------------------

void MobAdsNetwork::InitializeAds() {
    // The flag is set by the completion callback, not by this method, so it means the SDK has
    // reported back.
    if (initialized) return;
    AdsSdk* s = sdk();
    if (!s) return;  // a build without the ads SDK
    if (s->reachability() != Reachability::None) {
        PreferencesStore& prefs = engine().prefs();
        // Consent is passed on before initialize. With no stored answer the call is left out, so a
        // missing answer is not reported to the SDK as a refusal.
        if (prefs.hasKey(keys::kConsentSet)) s->setMediationConsent(prefs.getInt(keys::kConsentSet) == 1);
        s->initialize([this] { onInitializationComplete(); }, this);
        s->setAppPauseOnBackground(true);
        return;
    }
    // Offline: the routine waits and then calls this method again, which repeats until the device
    // is online.
    startRoutine(InitializeWithTimeDelay());
}

Routine MobAdsNetwork::InitializeWithTimeDelay() {
    // The flag lets one waiting routine exist at a time, so repeated InitializeAds calls while
    // offline do not multiply the attempts.
    if (!initializedCalled) {
        initializedCalled = true;
        // Real seconds keep the retry running even when the game is frozen by a time scale of 0.
        co_await wait::realSeconds(5);
        // Cleared before the retry: if the device is still offline, InitializeAds starts a new
        // routine, which must find the flag down to wait again. Left set, the new routine would
        // take the short branch and the retries would end. Offline at 0 s and 5 s and online at 10
        // s gives attempts at 0, 5 and 10.
        initializedCalled = false;
        InitializeAds();
        co_return;
    }
    // Another routine is already waiting: this one only lets a frame pass.
    co_await wait::realSeconds(0);
}

void MobAdsNetwork::onInitializationComplete() {
    // Set before the loads, because showBanner and HideBanner touch the view only when it is true,
    // and the banner's loaded event goes through one of them.
    initialized = true;
    if (intersitialUsed) LoadInterstitial(0);
    if (bannerUsed) loadBanner();
    if (rewardedAdUsed) CreateAndLoadRewardedAd();
    // Matches unit 0, requested above, so the next rotation step moves to unit 1.
    interstitialCounter = 0;
}

AdRequest MobAdsNetwork::CreateAdRequest() {
    const int consent = engine().prefs().getInt(keys::kConsentSet);
    AdRequestBuilder builder;
    builder.addKeyword("game");
    // Anything other than an accepted answer (1) adds the extra that asks for non-personalised
    // ads.
    if (consent != 1) builder.addExtra("npa", "1");
    return builder.build();
}

// ---- banner ---------------------------------------------------------------------------------------

void MobAdsNetwork::loadBanner() {
    AdsSdk* s = sdk();
    if (!s) return;
    // The old view is destroyed while the handle still points at it; after the assignment below it
    // can no longer be reached from here.
    if (bannerView) bannerView->destroy();
    bannerView = s->createBanner(BannerID, AdSize::SmartBanner, AdPosition::Top);
    // Handlers are attached before load, so an event raised early in the request is not missed.
    bannerView->on(AdEventKind::Loaded).subscribe(*this, &MobAdsNetwork::HandleAdLoaded);
    bannerView->on(AdEventKind::FailedToLoad).subscribe(*this, &MobAdsNetwork::HandleAdFailedToLoad);
    bannerView->on(AdEventKind::Opening).subscribe(*this, &MobAdsNetwork::HandleAdOpened);
    bannerView->on(AdEventKind::Closed).subscribe(*this, &MobAdsNetwork::HandleAdClosed);
    bannerView->on(AdEventKind::LeftApplication).subscribe(*this, &MobAdsNetwork::HandleAdLeftApplication);
    bannerView->load(CreateAdRequest());
}

void MobAdsNetwork::showBanner() {
    // The wish is recorded even when nothing can be shown yet. With no view this starts a load,
    // and HandleAdLoaded later reads the status and calls back here to show it.
    statusOfBanner = BannerStatus::Show;
    if (!bannerView) {
        loadBanner();
        return;
    }
    if (initialized) bannerView->show();
}

void MobAdsNetwork::HideBanner() {
    // Recorded first, so a banner that is still loading is hidden when it arrives.
    statusOfBanner = BannerStatus::Hide;
    if (initialized && bannerView) bannerView->hide();
}

void MobAdsNetwork::HandleAdLoaded(const AdEventArgs&) {
    engine().log().info("HandleAdLoaded event received");
    // The latest request decides, not the load itself: a banner hidden during its load stays
    // hidden, and any status other than Hide shows it.
    if (statusOfBanner == BannerStatus::Hide) HideBanner();
    else showBanner();
}

void MobAdsNetwork::HandleAdFailedToLoad(const AdEventArgs& args) {
    engine().log().info("HandleFailedToReceiveAd event received with message: " + args.message);
}

void MobAdsNetwork::HandleAdOpened(const AdEventArgs&) { engine().log().info("HandleAdOpened event received"); }
void MobAdsNetwork::HandleAdClosed(const AdEventArgs&) { engine().log().info("HandleAdClosed event received"); }
void MobAdsNetwork::HandleAdLeftApplication(const AdEventArgs&) {
    engine().log().info("HandleAdLeftApplication event received");
}

// ---- interstitial -----------------------------------------------------------------------------------

void MobAdsNetwork::LoadInterstitial(int id) {
    AdsSdk* s = sdk();
    // No units: nothing to load (the rotation would otherwise call itself for ever).
    if (!s || InterstitialIds.empty()) return;
    // A negative id is treated like one past the end. The rotation step passes back an index that
    // is in range, so the two overloads bounce at most once. With two units and the counter at 0,
    // id 5 moves the counter to 1 and loads unit 1. A valid id loads directly and leaves the
    // counter alone.
    if (id < 0 || id >= static_cast<int>(InterstitialIds.size())) {
        LoadInterstitial();
        return;
    }
    if (interstitial) interstitial->destroy();
    interstitial = s->createInterstitial(InterstitialIds[id]);
    interstitial->on(AdEventKind::Loaded).subscribe(*this, &MobAdsNetwork::HandleInterstitialLoaded);
    interstitial->on(AdEventKind::FailedToLoad).subscribe(*this, &MobAdsNetwork::HandleInterstitialFailedToLoad);
    interstitial->on(AdEventKind::Opening).subscribe(*this, &MobAdsNetwork::HandleInterstitialOpened);
    interstitial->on(AdEventKind::Closed).subscribe(*this, &MobAdsNetwork::HandleInterstitialClosed);
    interstitial->on(AdEventKind::LeftApplication).subscribe(*this, &MobAdsNetwork::HandleInterstitialLeftApplication);
    interstitial->load(CreateAdRequest());
}

void MobAdsNetwork::LoadInterstitial() {
    if (InterstitialIds.empty()) return;
    // The step comes before the range test, so the initial -1 leads to unit 0. With three units
    // the counter runs 0, 1, 2, then reaches 3, fails the test and returns to 0.
    interstitialCounter += 1;
    // Below 0 only when the counter was moved by hand; the rotation starts again at the first.
    if (interstitialCounter >= 0 && interstitialCounter < static_cast<int>(InterstitialIds.size())) {
        LoadInterstitial(interstitialCounter);
    } else {
        interstitialCounter = 0;
        LoadInterstitial(0);
    }
}

void MobAdsNetwork::ShowInterstitial() {
    if (interstitial && interstitial->isLoaded()) {
        interstitial->show();
        return;
    }
    AdsSdk* s = sdk();
    // Nothing is shown by this call; it requests the next unit so that a later call can find one
    // loaded.
    if (s && s->reachability() != Reachability::None && initialized) LoadInterstitial();
}

// Mirrors the subscriptions made in LoadInterstitial(int); a handler added there needs its
// counterpart here.
void MobAdsNetwork::unsubscribeInterstitial() {
    if (!interstitial) return;
    interstitial->on(AdEventKind::Loaded).unsubscribe(*this, &MobAdsNetwork::HandleInterstitialLoaded);
    interstitial->on(AdEventKind::FailedToLoad).unsubscribe(*this, &MobAdsNetwork::HandleInterstitialFailedToLoad);
    interstitial->on(AdEventKind::Opening).unsubscribe(*this, &MobAdsNetwork::HandleInterstitialOpened);
    interstitial->on(AdEventKind::Closed).unsubscribe(*this, &MobAdsNetwork::HandleInterstitialClosed);
    interstitial->on(AdEventKind::LeftApplication).unsubscribe(*this, &MobAdsNetwork::HandleInterstitialLeftApplication);
}

void MobAdsNetwork::HandleInterstitialLoaded(const AdEventArgs&) {
    engine().log().info("HandleInterstitialLoaded event received");
}

void MobAdsNetwork::HandleInterstitialFailedToLoad(const AdEventArgs& args) {
    engine().log().info("HandleInterstitialFailedToLoad event received with message: " + args.message);
    // No reload starts here. The next ShowInterstitial that finds nothing loaded moves the
    // rotation on.
    unsubscribeInterstitial();
}

void MobAdsNetwork::HandleInterstitialOpened(const AdEventArgs&) {
    engine().log().info("HandleInterstitialOpened event received");
}

void MobAdsNetwork::HandleInterstitialClosed(const AdEventArgs&) {
    engine().log().info("HandleInterstitialClosed event received");
    // Must precede the reload: LoadInterstitial replaces the object, and unsubscribing afterwards
    // would strip the handlers from the new ad instead of the closed one.
    unsubscribeInterstitial();
    LoadInterstitial();
}

void MobAdsNetwork::HandleInterstitialLeftApplication(const AdEventArgs&) {
    engine().log().info("HandleInterstitialLeftApplication event received");
}

// The market scheme opens the Android store page of the given package.
void MobAdsNetwork::RateUs() { engine().app().openUrl("market://details?id=" + PackageName); }

// ---- rewarded -------------------------------------------------------------------------------------

void MobAdsNetwork::CreateAndLoadRewardedAd() {
    AdsSdk* s = sdk();
    if (!s) return;
    // The previous object is dropped without a call on it; its handlers went before.
    rewardedAd = s->createRewarded(RewardedVideoId);
    // These six subscriptions are undone one for one by RemoveRewardedEvents; keep both lists in
    // step.
    rewardedAd->on(AdEventKind::Loaded).subscribe(*this, &MobAdsNetwork::HandleRewardedAdLoaded);
    rewardedAd->on(AdEventKind::FailedToLoad).subscribe(*this, &MobAdsNetwork::HandleRewardedAdFailedToLoad);
    rewardedAd->on(AdEventKind::Opening).subscribe(*this, &MobAdsNetwork::HandleRewardedAdOpening);
    rewardedAd->on(AdEventKind::FailedToShow).subscribe(*this, &MobAdsNetwork::HandleRewardedAdFailedToShow);
    rewardedAd->on(AdEventKind::EarnedReward).subscribe(*this, &MobAdsNetwork::OnSuccess);
    rewardedAd->on(AdEventKind::Closed).subscribe(*this, &MobAdsNetwork::HandleRewardedAdClosed);
    rewardedAd->load(CreateAdRequest());
}

// Acts on whatever rewardedAd holds now, so callers run it before CreateAndLoadRewardedAd puts a
// new object there.
void MobAdsNetwork::RemoveRewardedEvents() {
    if (!rewardedAd) return;
    rewardedAd->on(AdEventKind::Loaded).unsubscribe(*this, &MobAdsNetwork::HandleRewardedAdLoaded);
    rewardedAd->on(AdEventKind::FailedToLoad).unsubscribe(*this, &MobAdsNetwork::HandleRewardedAdFailedToLoad);
    rewardedAd->on(AdEventKind::Opening).unsubscribe(*this, &MobAdsNetwork::HandleRewardedAdOpening);
    rewardedAd->on(AdEventKind::FailedToShow).unsubscribe(*this, &MobAdsNetwork::HandleRewardedAdFailedToShow);
    rewardedAd->on(AdEventKind::EarnedReward).unsubscribe(*this, &MobAdsNetwork::OnSuccess);
    rewardedAd->on(AdEventKind::Closed).unsubscribe(*this, &MobAdsNetwork::HandleRewardedAdClosed);
}

void MobAdsNetwork::ShowRewardedAd(std::function<void()> Success, std::function<void()> Fail) {
    successAction = std::move(Success);
    failAction = std::move(Fail);
    if (!rewardedAd || !rewardedAd->isLoaded()) {
        // With no ad ready, Fail runs at once, inside this call, and the popup is not opened.
        if (failAction) failAction();
        engine().log().info("Rewarded ad is not ready yet");
        return;
    }
    // Inside a level this opens the unlock popup, not the ad. The ad is played by
    // ShowRewardedVideo, and the callbacks stored above wait for its events.
    if (gameManager::instance) {
        if (AdsManager::instance && AdsManager::instance->UnlockLevelPopup) AdsManager::instance->UnlockLevelPopup->setActive(true);
        return;
    }
    // Outside a level nothing is shown; the callbacks stay stored.
}

void MobAdsNetwork::ShowRewardedVideo() {
    engine().log().info("Showing Reward before");
    // The result arrives through the ad's events: EarnedReward runs the success callback, and
    // FailedToShow runs the fail callback.
    if (rewardedAd) rewardedAd->show();
    engine().log().info("Showing Reward After");
}

void MobAdsNetwork::HandleRewardedAdLoaded(const AdEventArgs&) { engine().log().info("RewardedAdLoaded event received"); }

void MobAdsNetwork::HandleRewardedAdFailedToLoad(const AdEventArgs& args) {
    // Handlers come off the failed object before its replacement is requested.
    RemoveRewardedEvents();
    CreateAndLoadRewardedAd();
    engine().log().info("RewardedAdFailedToLoad event received with message: " + args.message);
}

void MobAdsNetwork::HandleRewardedAdOpening(const AdEventArgs&) { engine().log().info("RewardedAdOpening event received"); }

void MobAdsNetwork::HandleRewardedAdFailedToShow(const AdEventArgs& args) {
    RemoveRewardedEvents();
    // Fail runs before the replacement is requested, so rewardedAd still holds the failed ad
    // during the callback.
    if (failAction) failAction();
    CreateAndLoadRewardedAd();
    engine().log().info("RewardedAdFailedToShow event received with message: " + args.message);
}

void MobAdsNetwork::OnSuccess(const AdEventArgs&) {
    // Tied to the earned reward, not to closing: an ad closed without a reward runs neither
    // callback.
    if (successAction) successAction();
}

void MobAdsNetwork::HandleRewardedAdClosed(const AdEventArgs&) {
    RemoveRewardedEvents();
    // Keeps a next ad on the way for a later ShowRewardedAd.
    CreateAndLoadRewardedAd();
    engine().log().info("RewardedAdClosed event received");
}

}  // namespace velmora
