// A button's way to the long-lived SoundsManager. The manager lives in the scene that created it
// first and is kept across loads, so a later scene cannot bind its buttons to it by path (the
// copy that scene brings destroys itself); its buttons call this link, which forwards to
// SoundsManager::instance. Usable from the menus and from a level alike.
#pragma once

#include "platform/core/component.h"
#include "platform/core/type_registry.h"

namespace velmora {

class SoundsManager;

class SoundsManagerLink : public Component {
public:
    static void describe(TypeBuilder<SoundsManagerLink>& t);

    // Opens the sound-settings panel.
    void SettingsPanel();
    // Closes it.
    void SettingsPanelOk();
    // Play_Sound with a SoundsLocation given as its number (0..9).
    void Play_Sound(int location);

private:
    // The live manager, or null with a warning.
    SoundsManager* manager() const;
};

}  // namespace velmora
