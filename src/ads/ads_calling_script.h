// The test front of the ads: buttons that call the ad service directly (initialise, show an
// interstitial, show or hide the banner) and count reward outcomes into two texts.
#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/type_registry.h"

namespace velmora {

class Text;

class AdsCallingScript : public Component {
public:
    int success = 0;
    int fails = 0;
    Ref<Text> successCount;
    Ref<Text> failCOunt;

    static void describe(TypeBuilder<AdsCallingScript>& t);

    // Initialises the service and writes "0" into both texts (the counters keep their values).
    void InitializeAds();
    void ShowIntersitial();
    void ShowBanner();
    void HideBanner();
    void RewardSuccessfull();
    void RewardFailed();
};

}  // namespace velmora
