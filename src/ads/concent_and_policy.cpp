// The consent question.
#include "ads/concent_and_policy.h"

#include "ads/mob_ads_network.h"
#include "level/save_keys.h"
#include "platform/core/engine.h"

namespace velmora {

// Asks for consent once, remembers the answer in the preferences and starts the ad service.
// onStart either finds a stored answer and initialises at once, or opens the panel and leaves that
// to Accept or Decline, which both end in answer. The privacy panel opens and closes independently
// of this.
void ConcentAndPolicy::describe(TypeBuilder<ConcentAndPolicy>& t) {
    t.field("consentPanel", &ConcentAndPolicy::consentPanel)
        .field("privacyPanel", &ConcentAndPolicy::privacyPanel)
        .op("Accept", &ConcentAndPolicy::Accept)
        .op("Decline", &ConcentAndPolicy::Decline)
        .op("ShowPrivacy", &ConcentAndPolicy::ShowPrivacy)
        .op("PrivacyOkay", &ConcentAndPolicy::PrivacyOkay);
}

void ConcentAndPolicy::onStart() {
    // Tests that the key exists, not its value: Decline stores 0, and that counts as answered too.
    if (engine().prefs().hasKey(keys::kConsentSet)) {
        if (MobAdsNetwork::instance) MobAdsNetwork::instance->InitializeAds();
        if (consentPanel) consentPanel->setActive(false);
        return;
    }
    // Not asked yet: the service waits for the answer.
    if (consentPanel) consentPanel->setActive(true);
}

void ConcentAndPolicy::answer(int value) {
    // Stored before the service is initialised, so the answer is already in the preferences when
    // that call runs.
    engine().prefs().setInt(keys::kConsentSet, value);
    if (consentPanel) consentPanel->setActive(false);
    if (MobAdsNetwork::instance) MobAdsNetwork::instance->InitializeAds();
}

void ConcentAndPolicy::Accept() { answer(1); }
void ConcentAndPolicy::Decline() { answer(0); }

void ConcentAndPolicy::ShowPrivacy() {
    if (privacyPanel) privacyPanel->setActive(true);
}

void ConcentAndPolicy::PrivacyOkay() {
    if (privacyPanel) privacyPanel->setActive(false);
}

}  // namespace velmora
