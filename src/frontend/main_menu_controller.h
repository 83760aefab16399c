// The main menu: the first-start set-up, the privacy-policy panel, the music switch, the rate-us
// and privacy links, the exit prompt on the device's back key, the button sounds and the loading
// screen that leads into a level or the tutorial. One controller is live at a time (`instance`);
// the level-selection screen and the model store reach it there.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/type_registry.h"

namespace velmora {

class AudioSource;
class Toggle;

class MainMenuController : public Component {
public:
    static MainMenuController* instance;

    Ref<SceneObject> ExitPanel;
    Ref<SceneObject> PrivacyPanel;
    Ref<SceneObject> Effects;  // decoration hidden while the privacy or consent panel is up
    Ref<Toggle> MusicToggle;
    std::vector<Ref<SceneObject>> MainMenu;  // the menu's screens
    Ref<AudioSource> BgmSFX;
    Ref<AudioSource> btnSound;
    Ref<AudioSource> PlaybtnSound;
    Ref<SceneObject> Loading;
    float speedMultiplier = 0;

    static void describe(TypeBuilder<MainMenuController>& t);

    void onCreate() override;
    void onStart() override;
    void onUpdate() override;
    void onDestroy() override;

    // Plays the button click.
    void buttonClick();
    // Applies the toggle's state: music on and "Music" = 1, or off and 0.
    void MusicController();
    // Applies the stored "Music": 1 plays and sets the toggle on, 0 stops and sets it off.
    void MusicBehaviour();
    // Opens the policy page, which counts as accepting it, and closes the privacy panel.
    void OpenPrivacyUrl();
    // Opens the game's page in the app store.
    void RateUs();
    // Stores "Privacy" = 1 and closes the panel for good.
    void PolicyAccept();
    // Closes the panel for this visit only ("Privacy" stays 0).
    void PolicyDecline();
    // Closes the panel for this visit and shows the menu's screens.
    void PrivacyToMainBack();
    // Opens the privacy panel from the menu; the back key is ignored while it is up.
    void mainToPrivacyNext();
    // Quits the application.
    void ExitYes();
    // Closes the exit prompt; a back key still held opens it again next frame.
    void ExitNo();
    // Shows the loading screen and loads `SceneName` after `TimeToLoad` scaled seconds.
    void LoadingScreen(const std::string& SceneName, float TimeToLoad);
    // Plays the chosen level ("GamePlay") or, before the tutorial is done, "Tutorial", 2 s behind
    // the loading screen. The level number was stored by the caller.
    void levelsToGamePlay();

    // Opens the privacy-policy page of the link settings.
    void openPrivacyPage();
    bool exitPromptOpen() const { return isback; }
    bool privacyPanelOpen() const { return Isprivacy; }

private:
    Routine LoadingWait(std::string SceneName, float TimeToLoad);
    void play(const Ref<AudioSource>& s);
    void show(const Ref<SceneObject>& o, bool shown);
    void showScreens();
    // The duplicate that destroyed itself on creation does nothing afterwards.
    bool live() const { return instance == this; }

    bool isback = false;     // the exit prompt is open
    bool Isprivacy = false;  // the privacy panel is open
};

}  // namespace velmora
