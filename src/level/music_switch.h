// The background-music switch shared by the main menu and the level: the stored "Music" key
// decides whether a music source plays and how its toggle shows, and the toggle writes it back.
#pragma once

namespace velmora {

class PreferencesStore;
class AudioSource;
class Toggle;

// "Music" 1 plays `music` and shows the toggle on, 0 stops it and shows the toggle off; any
// other value changes nothing. Either pointer may be null.
void applyStoredMusic(const PreferencesStore& prefs, AudioSource* music, Toggle* toggle);
// The toggle's state switches `music` and is stored as "Music" (1 on, 0 off).
void storeMusicFromToggle(PreferencesStore& prefs, AudioSource* music, const Toggle& toggle);

}  // namespace velmora
