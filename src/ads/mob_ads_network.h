// The ad service: the only component that talks to the ads SDK. It initialises the SDK once the
// device is online (one attempt every 5 real seconds while it is not), builds every ad request
// from the saved consent answer, owns the banner view, the interstitial (its units used in
// rotation) and the rewarded ad with its two callbacks, and opens the store page. It lives on the
// kept-across-loads ads object; a second copy destroys its own object.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/ad_unit_settings.h"
#include "ads/banner_status.h"
#include "platform/adsdk/ads_sdk.h"
#include "platform/core/component.h"
#include "platform/core/type_registry.h"

namespace velmora {

class MobAdsNetwork : public Component {
public:
    static MobAdsNetwork* instance;
    static std::shared_ptr<BannerView> bannerView;
    static std::shared_ptr<InterstitialAd> interstitial;
    static std::shared_ptr<RewardedAd> rewardedAd;

    BannerStatus statusOfBanner = BannerStatus::Show;
    std::string BannerID = kTestBannerUnit;
    std::string RewardedVideoId = kTestRewardedUnit;
    std::string PackageName = kDefaultPackageName;
    std::vector<std::string> InterstitialIds{kTestInterstitialUnit};
    int interstitialCounter = -1;
    bool initialized = false;
    bool initializedCalled = false;  // a retry routine is waiting out its 5 s
    bool bannerUsed = true;
    bool intersitialUsed = true;
    bool rewardedAdUsed = true;
    // The callbacks of the latest ShowRewardedAd, kept until the next one replaces them.
    std::function<void()> successAction, failAction;

    static void describe(TypeBuilder<MobAdsNetwork>& t);

    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

    // Initialises the SDK once; while offline, retries every 5 real seconds.
    void InitializeAds();
    Routine InitializeWithTimeDelay();
    AdRequest CreateAdRequest();
    void loadBanner();
    void showBanner();
    void HideBanner();
    // Loads the interstitial unit at `id`; an index past the end takes the rotation step instead.
    void LoadInterstitial(int id);
    // The rotation step: the next unit of InterstitialIds, wrapping to the first.
    void LoadInterstitial();
    void ShowInterstitial();
    void RateUs();

    // Rewarded ads.
    void CreateAndLoadRewardedAd();
    void RemoveRewardedEvents();
    void ShowRewardedAd(std::function<void()> Success, std::function<void()> Fail);
    void ShowRewardedVideo();

    // Banner events.
    void HandleAdLoaded(const AdEventArgs& args);
    void HandleAdFailedToLoad(const AdEventArgs& args);
    void HandleAdOpened(const AdEventArgs& args);
    void HandleAdClosed(const AdEventArgs& args);
    void HandleAdLeftApplication(const AdEventArgs& args);
    // Interstitial events.
    void HandleInterstitialLoaded(const AdEventArgs& args);
    void HandleInterstitialFailedToLoad(const AdEventArgs& args);
    void HandleInterstitialOpened(const AdEventArgs& args);
    void HandleInterstitialClosed(const AdEventArgs& args);
    void HandleInterstitialLeftApplication(const AdEventArgs& args);
    // Rewarded events.
    void HandleRewardedAdLoaded(const AdEventArgs& args);
    void HandleRewardedAdFailedToLoad(const AdEventArgs& args);
    void HandleRewardedAdOpening(const AdEventArgs& args);
    void HandleRewardedAdFailedToShow(const AdEventArgs& args);
    void OnSuccess(const AdEventArgs& args);
    void HandleRewardedAdClosed(const AdEventArgs& args);

private:
    void onInitializationComplete();
    void unsubscribeInterstitial();
    AdsSdk* sdk();
};

}  // namespace velmora
