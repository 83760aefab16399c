// The consent panel.
#include "frontend/experience.h"

#include "frontend/frontend_links.h"
#include "frontend/main_menu_controller.h"
#include "level/save_keys.h"
#include "platform/core/engine.h"

namespace velmora {

// Guards the consent panel with two marks: this static flag for the current run and a stored
// preference for later runs. onStart goes through the guard, and both answer buttons share
// close(), which undoes what showing the panel did to the menu.
bool Experience::IsOnce = false;

void Experience::describe(TypeBuilder<Experience>& t) {
    t.field("panel", &Experience::panel)
        .op("I_Agree", &Experience::I_Agree)
        .op("Not_Agree", &Experience::Not_Agree)
        .op("LearnHow", &Experience::LearnHow);
}

void Experience::onStart() { experience(); }

void Experience::experience() {
    if (IsOnce || engine().prefs().getInt(keys::kConsent) != 0) return;
    if (MainMenuController* menu = MainMenuController::instance; menu && menu->Effects) menu->Effects->setActive(false);
    if (panel) panel->setActive(true);
    IsOnce = true;
    // Stored as soon as the panel appears, so quitting without an answer still counts as having
    // seen it.
    engine().prefs().setInt(keys::kConsent, 1);
}

// The menu and the panel are handled independently, so the panel still closes when no menu
// instance is alive.
void Experience::close() {
    if (MainMenuController* menu = MainMenuController::instance; menu && menu->Effects) menu->Effects->setActive(true);
    if (panel) panel->setActive(false);
}

// Both answers only close the panel: the ad-consent answer itself is stored elsewhere.
void Experience::I_Agree() { close(); }
void Experience::Not_Agree() { close(); }

// The link settings are read again on each press, not kept from an earlier one.
void Experience::LearnHow() { engine().app().openUrl(FrontendLinks::load(engine()).privacyPolicyUrl); }

}  // namespace velmora
