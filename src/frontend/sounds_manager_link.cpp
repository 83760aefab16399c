// The link to the sound control.
#include "frontend/sounds_manager_link.h"

#include "frontend/sounds_manager.h"
#include "platform/core/engine.h"

namespace velmora {

// Passes its three registered operations on to whichever SoundsManager is alive at the moment of
// the call. They ask manager() afresh and keep no pointer, so the link holds nothing that could
// outlive the manager. With none alive, a call changes nothing and leaves only a warning in the
// log.
void SoundsManagerLink::describe(TypeBuilder<SoundsManagerLink>& t) {
    t.op("SettingsPanel", &SoundsManagerLink::SettingsPanel)
        .op("SettingsPanelOk", &SoundsManagerLink::SettingsPanelOk)
        .op("Play_Sound", &SoundsManagerLink::Play_Sound);
}

SoundsManager* SoundsManagerLink::manager() const {
    if (!SoundsManager::instance) engine().log().warning("SoundsManagerLink on " + object().path() + ": no SoundsManager is alive");
    return SoundsManager::instance;
}

void SoundsManagerLink::SettingsPanel() {
    if (SoundsManager* m = manager()) m->SettingsPanel();
}

void SoundsManagerLink::SettingsPanelOk() {
    if (SoundsManager* m = manager()) m->SettingsPanelOk();
}

void SoundsManagerLink::Play_Sound(int location) {
    if (SoundsManager* m = manager()) m->Play_Sound(static_cast<SoundsLocation>(location));
}

}  // namespace velmora
