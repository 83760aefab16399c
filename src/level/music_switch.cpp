// The music switch.
#include "level/music_switch.h"

#include "level/save_keys.h"
#include "platform/audio/audio_source.h"
#include "platform/prefs/preferences_store.h"
#include "platform/ui/toggle.h"

namespace velmora {

// Keeps the music source, its toggle and the stored setting in step, in either direction. Applying
// the stored value sets the toggle without a notification, so that showing the setting does not
// count as the player changing it.
void applyStoredMusic(const PreferencesStore& prefs, AudioSource* music, Toggle* toggle) {
    const int stored = prefs.getInt(keys::kMusic);
    if (stored != 0 && stored != 1) return;
    if (music) {
        if (stored == 1) music->play();
        else music->stop();
    }
    if (toggle) toggle->setIsOnWithoutNotify(stored == 1);
}

void storeMusicFromToggle(PreferencesStore& prefs, AudioSource* music, const Toggle& toggle) {
    if (music) {
        if (toggle.isOn) music->play();
        else music->stop();
    }
    prefs.setInt(keys::kMusic, toggle.isOn ? 1 : 0);
}

}  // namespace velmora
