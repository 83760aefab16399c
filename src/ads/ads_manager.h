// The ad placements: which ads appear at which place of the game (showAd with an adLocation, or
// a placement by name), translated into banner and interstitial calls on the ad service; and the
// one rewarded offer, after a failed level, with its unlock and reward popups (children of the
// kept-across-loads ads object). A second copy destroys its own object.
#pragma once

#include "level/ad_placements.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/type_registry.h"

namespace velmora {

class AdsManager : public Component, public AdPlacements {
public:
    static AdsManager* instance;

    bool OnFailReward = false;  // a rewarded offer was made inside a level; never cleared
    Ref<SceneObject> UnlockLevelPopup;
    Ref<SceneObject> YourRewardIsHere;
    bool IsOnce = false;  // a pause has shown its ads; cleared by gameplay, resume or loading

    static void describe(TypeBuilder<AdsManager>& t);

    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

    void showAd(adLocation Location) override;
    void MainMenuAds();
    void Mode_Ls_Ads();
    void LevelCompleteAds();
    void LevelFailAds();
    void LoadingAds();
    Routine WaitLoadingAds();
    void PauseAds();
    void GamePlayAds();
    void ResumeAds();

    // The rewarded offer.
    void ShowRewardedAd() override;
    void RewardedVideo();
    void RewardedVideoCancel();
    void RewardSuccessfull();
    void RewardFailed();
    void Claim();

private:
    void bannerAndInterstitial();
};

}  // namespace velmora
