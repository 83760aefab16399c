// The ads test front.
#include "ads/ads_calling_script.h"

#include <string>

#include "ads/mob_ads_network.h"
#include "platform/ui/text.h"

namespace velmora {

// Forwards named scene operations to the shared ad service and mirrors two reward counts into
// texts. The service calls go through MobAdsNetwork::instance and do nothing when there is none.
// The reward operations never touch the service: they only count, so something else has to invoke
// them when an ad ends.
void AdsCallingScript::describe(TypeBuilder<AdsCallingScript>& t) {
    t.field("success", &AdsCallingScript::success)
        .field("fails", &AdsCallingScript::fails)
        .field("successCount", &AdsCallingScript::successCount)
        .field("failCOunt", &AdsCallingScript::failCOunt)
        .op("InitializeAds", &AdsCallingScript::InitializeAds)
        .op("ShowIntersitial", &AdsCallingScript::ShowIntersitial)
        .op("ShowBanner", &AdsCallingScript::ShowBanner)
        .op("HideBanner", &AdsCallingScript::HideBanner)
        .op("RewardSuccessfull", &AdsCallingScript::RewardSuccessfull)
        .op("RewardFailed", &AdsCallingScript::RewardFailed);
}

void AdsCallingScript::InitializeAds() {
    if (MobAdsNetwork::instance) MobAdsNetwork::instance->InitializeAds();
    // Only the display restarts: after three successes this shows "0", and the next success shows
    // "4".
    if (successCount) successCount->text = "0";
    if (failCOunt) failCOunt->text = "0";
}

void AdsCallingScript::ShowIntersitial() {
    if (MobAdsNetwork::instance) MobAdsNetwork::instance->ShowInterstitial();
}

void AdsCallingScript::ShowBanner() {
    if (MobAdsNetwork::instance) MobAdsNetwork::instance->showBanner();
}

void AdsCallingScript::HideBanner() {
    if (MobAdsNetwork::instance) MobAdsNetwork::instance->HideBanner();
}

void AdsCallingScript::RewardSuccessfull() {
    success += 1;
    // The count has already moved on, so it stays right even when no text is bound.
    if (successCount) successCount->text = std::to_string(success);
}

void AdsCallingScript::RewardFailed() {
    fails += 1;
    if (failCOunt) failCOunt->text = std::to_string(fails);
}

}  // namespace velmora
