// The game's sound control, alive for the whole run: two level sliders (sound effects and music)
// fed unchanged into the mixer's exposed parameters "BG_Sound" and "Music" (decibels) and kept
// in the preferences store, the sound-settings panel, and Play_Sound, which starts, stops or
// pauses the right sources for a place in the game. The first instance keeps its scene object
// (panel, sliders and sources live under it) across loads; a later one destroys its own.
#pragma once

#include "frontend/sounds_location.h"
#include "platform/core/asset.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/type_registry.h"

namespace velmora {

class AudioMixer;
class AudioSource;
class Scene;
class Slider;

class SoundsManager : public Component {
public:
    static SoundsManager* instance;

    Ref<SceneObject> Settings;  // the sound-settings panel
    Ref<Slider> SoundsSlider;
    Ref<Slider> MusicSlider;
    AssetRef<AudioMixer> Audio_Mixer;
    Ref<AudioSource> MainMenuSounds;
    Ref<AudioSource> MainMenuMusic;
    Ref<AudioSource> GamePlayMusic;
    Ref<AudioSource> LevelSelectionMusic;
    Ref<AudioSource> StoreMusic;
    Ref<AudioSource> ButtonSound;
    Ref<AudioSource> Pause_DS;
    Ref<AudioSource> LevelComplete_DS;
    Ref<AudioSource> LevelFail_DS;
    Ref<AudioSource> PickupSound;

    static void describe(TypeBuilder<SoundsManager>& t);

    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

    // The scene-loaded handler: logs "Start Function   " and the active scene's name.
    void OnSceneLoaded(Scene& scene);
    // Sets "BG_Sound" to `SoundsLevel` (dB) and stores the sound slider's value under "G_Sound".
    void SetSoundsLevel(float SoundsLevel);
    // Sets "Music" to `MusicLevel` (dB) and stores the music slider's value under "G_Music".
    void SetMusicLevel(float MusicLevel);
    // Opens / closes the sound-settings panel.
    void SettingsPanel();
    void SettingsPanelOk();
    // Plays, then stops, then pauses the sources of one place; an unknown value does nothing.
    void Play_Sound(SoundsLocation Soundss);

private:
    void setMixer(const char* parameter, float db);
};

}  // namespace velmora
