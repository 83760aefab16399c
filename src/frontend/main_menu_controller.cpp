// The main menu.
#include "frontend/main_menu_controller.h"

#include "ads/ads_manager.h"
#include "frontend/frontend_links.h"
#include "level/music_switch.h"
#include "level/save_keys.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/ui/toggle.h"

namespace velmora {

// Keeps one live controller in a static pointer, through which other screens play the click or
// start a timed scene load. onCreate claims the pointer, onStart brings panels and music in line
// with the stored preferences, and onUpdate watches the back key. The flags isback and Isprivacy
// link the button handlers to onUpdate: opening a panel sets its flag, which blocks the exit
// prompt, and closing it clears the flag again.
MainMenuController* MainMenuController::instance = nullptr;

void MainMenuController::describe(TypeBuilder<MainMenuController>& t) {
    t.field("ExitPanel", &MainMenuController::ExitPanel)
        .field("PrivacyPanel", &MainMenuController::PrivacyPanel)
        .field("Effects", &MainMenuController::Effects)
        .field("MusicToggle", &MainMenuController::MusicToggle)
        .field("MainMenu", &MainMenuController::MainMenu)
        .field("BgmSFX", &MainMenuController::BgmSFX)
        .field("btnSound", &MainMenuController::btnSound)
        .field("PlaybtnSound", &MainMenuController::PlaybtnSound)
        .field("Loading", &MainMenuController::Loading)
        .field("speedMultiplier", &MainMenuController::speedMultiplier)
        .field("isback", &MainMenuController::isback)
        .field("Isprivacy", &MainMenuController::Isprivacy)
        .op("buttonClick", &MainMenuController::buttonClick)
        .op("MusicController", &MainMenuController::MusicController)
        .op("MusicBehaviour", &MainMenuController::MusicBehaviour)
        .op("OpenPrivacyUrl", &MainMenuController::OpenPrivacyUrl)
        .op("RateUs", &MainMenuController::RateUs)
        .op("PolicyAccept", &MainMenuController::PolicyAccept)
        .op("PolicyDecline", &MainMenuController::PolicyDecline)
        .op("PrivacyToMainBack", &MainMenuController::PrivacyToMainBack)
        .op("mainToPrivacyNext", &MainMenuController::mainToPrivacyNext)
        .op("ExitYes", &MainMenuController::ExitYes)
        .op("ExitNo", &MainMenuController::ExitNo)
        .op("levelsToGamePlay", &MainMenuController::levelsToGamePlay);
}

void MainMenuController::play(const Ref<AudioSource>& s) {
    if (s) s->play();
}

// Scenes may leave references unset, so the handlers go through this null check and still run
// their remaining steps.
void MainMenuController::show(const Ref<SceneObject>& o, bool shown) {
    if (o) o->setActive(shown);
}

void MainMenuController::showScreens() {
    for (auto& screen : MainMenu) show(screen, true);
}

// ---- lifecycle ----------------------------------------------------------------------------------

void MainMenuController::onCreate() {
    // LoadingWait counts scaled seconds, so a time scale left at 0 would keep its wait from
    // ending. The reset comes before the duplicate test and so runs for a duplicate too.
    engine().time().setTimeScale(1.0f);
    if (instance && instance != this) {
        engine().destroy(object());
        return;
    }
    instance = this;
}

void MainMenuController::onDestroy() {
    // A duplicate is destroyed while the first controller is still live; without this test it
    // would clear the first one's pointer.
    if (instance == this) instance = nullptr;
}

void MainMenuController::onStart() {
    if (!live()) return;
    PreferencesStore& prefs = engine().prefs();
    showScreens();
    // The first start stores music as on, which has to happen before MusicBehaviour at the end of
    // this method reads the setting. Later starts keep the player's choice.
    if (prefs.getInt(keys::kFirstTime) == 0) {
        prefs.setInt(keys::kMusic, 1);
        prefs.setInt(keys::kFirstTime, 1);
    }
    const int privacy = prefs.getInt(keys::kPrivacy);
    // A scene without a privacy panel (level selection) raises none, so Isprivacy stays false
    // there and the back key keeps working.
    if (privacy == 0) {
        if (PrivacyPanel) {
            show(Effects, false);
            show(PrivacyPanel, true);
            Isprivacy = true;
        }
    } else if (privacy == 1) {
        show(Effects, true);
        showScreens();
        show(PrivacyPanel, false);
    }
    MusicBehaviour();
}

void MainMenuController::onUpdate() {
    if (!live()) return;
    // Held, not just pressed: a key still down when ExitNo closes the prompt opens it again.
    if (engine().input().keyHeld("Escape") && !isback && !Isprivacy) {
        show(ExitPanel, true);
        isback = true;
    }
}

// ---- music and sounds ---------------------------------------------------------------------------

void MainMenuController::buttonClick() { play(btnSound); }

void MainMenuController::MusicBehaviour() { applyStoredMusic(engine().prefs(), BgmSFX.get(), MusicToggle.get()); }

// The reverse of MusicBehaviour: here the toggle is the source and the preferences are written, so
// without a toggle there is nothing to store.
void MainMenuController::MusicController() {
    if (MusicToggle) storeMusicFromToggle(engine().prefs(), BgmSFX.get(), *MusicToggle);
}

// ---- privacy panel and links --------------------------------------------------------------------

void MainMenuController::openPrivacyPage() { engine().app().openUrl(FrontendLinks::load(engine()).privacyPolicyUrl); }

void MainMenuController::mainToPrivacyNext() {
    play(btnSound);
    // Returns before Isprivacy is set; otherwise a scene without the panel would block the back
    // key with nothing on screen to close.
    if (!PrivacyPanel) return;
    show(Effects, false);
    show(PrivacyPanel, true);
    Isprivacy = true;
}

void MainMenuController::PolicyAccept() {
    engine().prefs().setInt(keys::kPrivacy, 1);
    show(PrivacyPanel, false);
    show(Effects, true);
    Isprivacy = false;
    play(btnSound);
}

void MainMenuController::OpenPrivacyUrl() {
    play(btnSound);
    openPrivacyPage();
    // Opening the page counts as accepting the policy.
    engine().prefs().setInt(keys::kPrivacy, 1);
    show(PrivacyPanel, false);
    show(Effects, true);
    Isprivacy = false;
}

void MainMenuController::PrivacyToMainBack() {
    play(btnSound);
    show(Effects, true);
    showScreens();
    show(PrivacyPanel, false);
    Isprivacy = false;
}

// Writes no privacy value, so a stored 0 raises the panel again at the next onStart, while an
// earlier 1 stays. PrivacyToMainBack does the closing and clears Isprivacy.
void MainMenuController::PolicyDecline() {
    show(Effects, true);
    PrivacyToMainBack();
    play(btnSound);
}

void MainMenuController::RateUs() {
    play(btnSound);
    engine().app().openUrl(FrontendLinks::load(engine()).storePageUrl());
}

// ---- exit prompt --------------------------------------------------------------------------------

void MainMenuController::ExitYes() { engine().app().quit(); }

void MainMenuController::ExitNo() {
    show(ExitPanel, false);
    isback = false;
}

// ---- leaving the menu ---------------------------------------------------------------------------

void MainMenuController::LoadingScreen(const std::string& SceneName, float TimeToLoad) {
    startRoutine(LoadingWait(SceneName, TimeToLoad));
}

// SceneName is taken by value because the routine outlives its caller: the copy lives in the
// coroutine frame, whereas a reference to the temporary string made in levelsToGamePlay would
// dangle after the wait.
Routine MainMenuController::LoadingWait(std::string SceneName, float TimeToLoad) {
    show(Loading, true);
    co_await wait::seconds(TimeToLoad);
    engine().scenes().load(SceneName);
}

void MainMenuController::levelsToGamePlay() {
    play(PlaybtnSound);
    show(Effects, false);
    const int tutorial = engine().prefs().getInt(keys::kTutorial);
    // Both branches only start the routine and return at once, so the sound and the ad call below
    // run while the loading screen is up, not after the 2 seconds.
    if (tutorial == 1)
        LoadingScreen("GamePlay", 2.0f);
    else if (tutorial == 0)
        LoadingScreen("Tutorial", 2.0f);
    play(btnSound);
    if (AdsManager::instance) AdsManager::instance->PauseAds();
}

}  // namespace velmora
