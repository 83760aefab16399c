// Consent stored without asking.
#include "ads/new_behaviour_script.h"

#include "ads/mob_ads_network.h"
#include "level/save_keys.h"
#include "platform/core/engine.h"

namespace velmora {

// Stores the consent value before InitializeAds, which reads it; with no ad service present, only
// the value is written.
void NewBehaviourScript::onStart() {
    engine().prefs().setInt(keys::kConsentSet, 1);
    if (MobAdsNetwork::instance) MobAdsNetwork::instance->InitializeAds();
}

}  // namespace velmora
