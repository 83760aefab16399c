// A rewarded video that works without the ad service: the first one to start in a run loads one
// rewarded ad of its own (a second after its start), every one shows that ad on request, and the
// outcome is only logged, tagged by the screen it sits on. It grants nothing in the game.
#pragma once

#include <memory>
#include <string>

#include "platform/adsdk/ads_sdk.h"
#include "platform/core/component.h"
#include "platform/core/type_registry.h"

namespace velmora {

class RewardedVideo : public Component {
public:
    enum class ActiveScene { MainMenu = 0, Selection = 1, Level = 2, Gameplay = 3 };

    // Shared by every RewardedVideo of the run.
    static std::string NorixRewardedVideoID;
    static std::shared_ptr<RewardedAd> rewardedAd;
    static bool FirstTimeFlag;

    ActiveScene activeScene = ActiveScene::MainMenu;

    static void describe(TypeBuilder<RewardedVideo>& t);

    void onStart() override;
    void ShowRewardedAd();
    void CreateAndLoadRewardedAd();
    AdRequest CreateAdRequest();

    void HandleRewardedAdLoaded(const AdEventArgs& args);
    void HandleRewardedAdFailedToLoad(const AdEventArgs& args);
    void HandleRewardedAdOpening(const AdEventArgs& args);
    void HandleRewardedAdFailedToShow(const AdEventArgs& args);
    void OnSuccess(const AdEventArgs& args);
    void HandleRewardedAdClosed(const AdEventArgs& args);

private:
    static std::string RewardedInterstitialFinal;
    static std::string adUnitId;
    // The run the class-wide values belong to; a new run (a new SDK) starts them afresh.
    static uint64_t runOfStatics;
    void joinRun();
};

}  // namespace velmora
