// Sound settings and playback.
#include "frontend/sounds_manager.h"

#include <initializer_list>

#include "level/save_keys.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/ui/slider.h"

namespace velmora {

SoundsManager* SoundsManager::instance = nullptr;

void SoundsManager::describe(TypeBuilder<SoundsManager>& t) {
    t.field("Settings", &SoundsManager::Settings)
        .field("SoundsSlider", &SoundsManager::SoundsSlider)
        .field("MusicSlider", &SoundsManager::MusicSlider)
        .field("Audio_Mixer", &SoundsManager::Audio_Mixer)
        .field("MainMenuSounds", &SoundsManager::MainMenuSounds)
        .field("MainMenuMusic", &SoundsManager::MainMenuMusic)
        .field("GamePlayMusic", &SoundsManager::GamePlayMusic)
        .field("LevelSelectionMusic", &SoundsManager::LevelSelectionMusic)
        .field("StoreMusic", &SoundsManager::StoreMusic)
        .field("ButtonSound", &SoundsManager::ButtonSound)
        .field("Pause_DS", &SoundsManager::Pause_DS)
        .field("LevelComplete_DS", &SoundsManager::LevelComplete_DS)
        .field("LevelFail_DS", &SoundsManager::LevelFail_DS)
        .field("PickupSound", &SoundsManager::PickupSound)
        .op("SetSoundsLevel", &SoundsManager::SetSoundsLevel)
        .op("SetMusicLevel", &SoundsManager::SetMusicLevel)
        .op("SettingsPanel", &SoundsManager::SettingsPanel)
        .op("SettingsPanelOk", &SoundsManager::SettingsPanelOk)
        .op("Play_Sound", ArgKind::Int, [](SoundsManager& s, const OpArg& a) {
            s.Play_Sound(static_cast<SoundsLocation>(std::get<int>(a)));
        });
}

void SoundsManager::onCreate() {
    // The keep mark comes first, on a duplicate too; the duplicate then goes at the end of the frame.
    engine().world().keepAcrossLoads(object());
    if (instance && instance != this) {
        engine().destroy(object());
        return;
    }
    instance = this;
}

void SoundsManager::onDestroy() {
    if (instance == this) instance = nullptr;
}

void SoundsManager::onStart() {
    // A duplicate made by a scene load starts before its destruction comes round; it must not
    // subscribe or touch the mixer.
    if (instance != this) return;
    // Owned by this manager: dropped once it is gone.
    engine().scenes().addLoadedListener(this, [this](Scene& scene) { OnSceneLoaded(scene); });
    PreferencesStore& prefs = engine().prefs();
    // Without notification: restoring the stored levels writes nothing back.
    if (SoundsSlider) SoundsSlider->setValueWithoutNotify(prefs.getFloat(keys::kSoundLevel));
    if (MusicSlider) MusicSlider->setValueWithoutNotify(prefs.getFloat(keys::kMusicLevel));
    // The mixer gets the values as the sliders hold them, clamped to their ranges.
    if (SoundsSlider) setMixer("BG_Sound", SoundsSlider->value);
    if (MusicSlider) setMixer("Music", MusicSlider->value);
}

void SoundsManager::setMixer(const char* parameter, float db) {
    // An unknown parameter is ignored: the level is still stored.
    if (Audio_Mixer) Audio_Mixer->setFloat(parameter, db);
}

void SoundsManager::OnSceneLoaded(Scene&) { engine().log().info("Start Function   " + engine().scenes().activeName()); }

void SoundsManager::SetSoundsLevel(float SoundsLevel) {
    setMixer("BG_Sound", SoundsLevel);
    if (SoundsSlider) engine().prefs().setFloat(keys::kSoundLevel, SoundsSlider->value);
}

void SoundsManager::SetMusicLevel(float MusicLevel) {
    setMixer("Music", MusicLevel);
    if (MusicSlider) engine().prefs().setFloat(keys::kMusicLevel, MusicSlider->value);
}

void SoundsManager::SettingsPanel() {
    if (Settings) Settings->setActive(true);
}

void SoundsManager::SettingsPanelOk() {
    if (Settings) Settings->setActive(false);
}

void SoundsManager::Play_Sound(SoundsLocation Soundss) {
    using Sources = std::initializer_list<const Ref<AudioSource>*>;
    auto act = [](Sources plays, Sources stops, Sources pauses) {
        for (auto* s : plays)
            if (*s) (*s)->play();
        for (auto* s : stops)
            if (*s) (*s)->stop();
        for (auto* s : pauses)
            if (*s) (*s)->pause();
    };
    switch (Soundss) {
        case SoundsLocation::MainMenu:
            act({&MainMenuMusic, &MainMenuSounds}, {&LevelSelectionMusic, &GamePlayMusic, &StoreMusic}, {});
            break;
        case SoundsLocation::GamePlayMusic:
            act({&GamePlayMusic}, {&LevelSelectionMusic, &MainMenuMusic, &MainMenuSounds, &StoreMusic}, {});
            break;
        case SoundsLocation::LevelSelection:
            act({&LevelSelectionMusic}, {&MainMenuMusic, &MainMenuSounds, &GamePlayMusic, &StoreMusic}, {});
            break;
        case SoundsLocation::Store:
            act({&StoreMusic}, {&LevelSelectionMusic, &MainMenuMusic, &MainMenuSounds, &GamePlayMusic}, {});
            break;
        case SoundsLocation::Pause: act({&Pause_DS}, {}, {&GamePlayMusic}); break;
        case SoundsLocation::LevelComplete: act({&LevelComplete_DS}, {}, {&GamePlayMusic}); break;
        case SoundsLocation::LevelFail: act({&LevelFail_DS}, {}, {&GamePlayMusic}); break;
        case SoundsLocation::pickup: act({&PickupSound}, {}, {&GamePlayMusic}); break;
        case SoundsLocation::ButtonSound: act({&ButtonSound}, {}, {}); break;
        case SoundsLocation::Resume:
            // Reversed order: the pause sound ends before the level music comes back.
            act({}, {&Pause_DS}, {});
            act({&GamePlayMusic}, {}, {});
            break;
        default: break;
    }
}

}  // namespace velmora
