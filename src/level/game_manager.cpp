// The level controller.
#include "level/game_manager.h"

#include <algorithm>
#include <cmath>

#include "level/countdown_display.h"
#include "level/music_switch.h"
#include "level/save_keys.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_module.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/operation_call.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace velmora {

// Runs one level from its set-up to the next scene load. onCreate turns the stored level number
// into an index, onStart dresses the scene for it, and the countdown may tick once OK_Objective
// sets IsGameStart. Completion, reported failure and time running out each check both IsCompleted
// and isGameOver first, so a level has one outcome. Progress travels through the preferences
// store: an outcome writes it, and the reloaded scene reads it back in onCreate. Panels stop play
// through the engine's time scale and listener volume, which the methods that close them or leave
// the scene set back to 1.
gameManager* gameManager::instance = nullptr;

// The tests run in order and the first match wins: 30 gives 0 although 3 and 5 divide it too, 15
// gives 1, 25 gives 2, and 7 gives -1.
int backgroundTextureIndex(int n) {
    if (n % 2 == 0) return 0;
    if (n % 3 == 0) return 1;
    if (n % 5 == 0) return 2;
    return -1;
}

// OnLevelFail is overloaded, so the cast picks the form without a parameter for the table. The
// private leaving_ and pauseListener_ are run-time state and stay out of it.
void gameManager::describe(TypeBuilder<gameManager>& t) {
    t.field("gamePlayTime", &gameManager::gamePlayTime)
        .field("LevelCountTxt", &gameManager::LevelCountTxt)
        .field("MusicToggle", &gameManager::MusicToggle)
        .field("gameTime", &gameManager::gameTime)
        .field("miliseconds", &gameManager::miliseconds)
        .field("seconds", &gameManager::seconds)
        .field("minutes", &gameManager::minutes)
        .field("LevelNumber", &gameManager::LevelNumber)
        .field("isGameOver", &gameManager::isGameOver)
        .field("IsTimeLess", &gameManager::IsTimeLess)
        .field("isLevelCompButRetry", &gameManager::isLevelCompButRetry)
        .field("IsGameStart", &gameManager::IsGameStart)
        .field("IsLastLevel", &gameManager::IsLastLevel)
        .field("hud", &gameManager::hud)
        .field("TimeUi", &gameManager::TimeUi)
        .field("Tutorial", &gameManager::Tutorial)
        .field("timeAlarm", &gameManager::timeAlarm)
        .field("LevelParent", &gameManager::LevelParent)
        .field("Fading", &gameManager::Fading)
        .field("Tape", &gameManager::Tape)
        .field("Box", &gameManager::Box)
        .field("BgPlane", &gameManager::BgPlane)
        .field("BoxMaterail", &gameManager::BoxMaterail)
        .field("BgmSFX", &gameManager::BgmSFX)
        .field("BtnSFX", &gameManager::BtnSFX)
        .field("LevelWinSFx", &gameManager::LevelWinSFx)
        .field("LevelFail", &gameManager::LevelFail)
        .field("Dialogs", &gameManager::Dialogs)
        .field("BgPlaneTexture", &gameManager::BgPlaneTexture)
        .field("BoxTextures", &gameManager::BoxTextures)
        .field("Loading", &gameManager::Loading)
        .field("AllLevelsData", &gameManager::AllLevelsData)
        .field("IsCompleted", &gameManager::IsCompleted)
        .field("WritesProgress", &gameManager::WritesProgress)
        .field("CashEarnedTexts", &gameManager::CashEarnedTexts)
        .field("FailCauseTxt", &gameManager::FailCauseTxt)
        .op("OK_Objective", &gameManager::OK_Objective)
        .op("MusicBehaviour", &gameManager::MusicBehaviour)
        .op("MusicController", &gameManager::MusicController)
        .op("Setting", &gameManager::Setting)
        .op("Oka_Settings", &gameManager::Oka_Settings)
        .op("OpenUrl", &gameManager::OpenUrl)
        .op("FadingImg", &gameManager::FadingImg)
        .op("buttonClick", &gameManager::buttonClick)
        .op("OnBoxLid", &gameManager::OnBoxLid)
        .op("OnTap", &gameManager::OnTap)
        .op("OnLevelComplete", &gameManager::OnLevelComplete)
        .op("OnLevelFail", static_cast<void (gameManager::*)()>(&gameManager::OnLevelFail))
        .op("OnFailAndRewardComplete", &gameManager::OnFailAndRewardComplete)
        .op("Next", &gameManager::Next)
        .op("Retry", &gameManager::Retry)
        .op("Pause", &gameManager::Pause)
        .op("Resume", &gameManager::Resume)
        .op("Menu", &gameManager::Menu);
}

// ---- set-up --------------------------------------------------------------------------------

void gameManager::onCreate() {
    Engine& e = engine();
    // An outcome sequence can still change the time scale after Retry or Next has set it to 1, for
    // example when Retry is pressed within half a second of a failure. Each level therefore sets
    // it again.
    e.time().setTimeScale(1);
    e.time().setTargetFrameRate(60);
    // A stored number outside the table (0 on a fresh store) plays the nearest valid level, and
    // that level is written back: progress counts from the level that is played.
    const int stored = WritesProgress ? e.prefs().getInt(keys::kLevelNumber) : 1;
    // std::clamp needs a lower bound no greater than the upper one, so an empty table counts as
    // one level here; currentRecord then returns null for it.
    const int count = std::max(1, static_cast<int>(AllLevelsData.size()));
    // With 50 records, a stored 0 becomes 1 and a stored 73 becomes 50.
    const int number = std::clamp(stored, 1, count);
    if (number != stored) {
        e.log().warning("\"Level_Number\" is " + std::to_string(stored) + ", outside 1.." + std::to_string(count) +
                        "; playing level " + std::to_string(number));
        if (WritesProgress) e.prefs().setInt(keys::kLevelNumber, number);
    }
    // The stored number counts from 1, while LevelNumber is an index into AllLevelsData and counts
    // from 0.
    LevelNumber = number - 1;
    if (!instance) instance = this;
    // Going to the background during play opens the pause panel, so the level waits for the
    // player and the sound stops (the store is already written: every write is durable).
    pauseListener_ = e.app().addPauseListener(this, [this](bool paused) {
        // Pause clears IsGameStart, so a second notification neither reopens the panel nor asks
        // for another ad. The same flag keeps the pause panel from opening over the settings or
        // objective panel.
        if (paused && IsGameStart && !isGameOver && !IsCompleted) Pause();
    });
}

void gameManager::onDestroy() {
    // The listener captures this, so it must be removed before the component is gone.
    engine().app().removePauseListener(pauseListener_);
    // Only the published controller clears the pointer; a second one that never took it leaves it
    // alone.
    if (instance == this) instance = nullptr;
}

// The index can pass the end of the table, because a progress write moves it on: with 10 records,
// completing index 9 leaves 10. Callers must therefore handle null.
const LevelsData* gameManager::currentRecord() const {
    if (LevelNumber < 0 || LevelNumber >= static_cast<int>(AllLevelsData.size())) return nullptr;
    return &AllLevelsData[LevelNumber];
}

// The order of Dialogs is fixed by its users: 0 pause, 1 level completed, 2 last level completed,
// 3 failure, 4 settings. An index past the end or an empty entry is skipped.
void gameManager::showDialog(size_t index, bool shown) {
    if (index < Dialogs.size() && Dialogs[index]) Dialogs[index]->setActive(shown);
}

void gameManager::setListener(float volume) { audio(engine()).setListenerVolume(volume); }

void gameManager::play(const Ref<AudioSource>& s) {
    if (s) s->play();
}

void gameManager::onStart() {
    Engine& e = engine();
    if (WritesProgress) e.prefs().setInt(keys::kLevelFor1stTime, 1);
    IsCompleted = false;
    setListener(1);

    for (size_t i = 0; i < Dialogs.size(); ++i) showDialog(i, false);
    if (TimeUi) TimeUi->setActive(false);
    e.time().setTimeScale(1);

    // Record i takes child i of LevelParent, so the children must stand in the same order as the
    // table.
    for (size_t i = 0; i < AllLevelsData.size(); ++i)
        AllLevelsData[i].Levels = LevelParent ? Ref<SceneObject>(LevelParent->child(i)) : Ref<SceneObject>();
    // Only the chosen root is switched on; the others are not switched off here, so the scene must
    // hold them inactive.
    if (const LevelsData* rec = currentRecord(); rec && rec->Levels) rec->Levels->setActive(true);

    if (LevelCountTxt) LevelCountTxt->text = std::to_string(LevelNumber + 1);
    e.time().setTimeScale(1);

    if (Tutorial) Tutorial->setActive(true);
    if (hud) hud->setActive(false);
    MusicBehaviour();

    // backgroundTextureIndex expects the number as shown to the player, hence the + 1. On -1, or
    // when the texture list is too short, the plane is left as it is.
    const int bg = backgroundTextureIndex(LevelNumber + 1);
    if (bg >= 0 && bg < static_cast<int>(BgPlaneTexture.size()) && BgPlane)
        if (auto* r = BgPlane->getComponent<MeshRenderer>(); r && r->material())
            r->instanceMaterial().mainTexture = BgPlaneTexture[bg];

    if (!BoxTextures.empty() && BoxMaterail)
        BoxMaterail->mainTexture = BoxTextures[e.random().range(0, static_cast<int>(BoxTextures.size()))];
    askForAd(adLocation::GamePlay);
}

// ---- objective panel, countdown ---------------------------------------------------------------

void gameManager::OK_Objective() {
    IsGameStart = true;
    // The time must be loaded before the first tick: with gameTime still 0, a timed level would
    // fail at once. Resume and Oka_Settings set IsGameStart without touching gameTime, so the
    // countdown goes on from where it stood.
    if (const LevelsData* rec = currentRecord()) gameTime = rec->LevelsTime;
    if (Tutorial) Tutorial->setActive(false);
    if (hud) hud->setActive(true);
}

// An untimed level never reaches countdownTick, so TimeUi stays hidden as onStart left it.
void gameManager::onUpdate() {
    const LevelsData* rec = currentRecord();
    if (rec && rec->IfLevelConsistTime && IsGameStart) countdownTick();
}

void gameManager::countdownTick() {
    const float dt = engine().time().deltaTime();
    if (TimeUi) TimeUi->setActive(true);
    if (gameTime > 0) {
        gameTime -= dt;
        // For example, 125.5 seconds left give 2 minutes, and 125.5 - 120 = 5.5 gives 5 seconds.
        // Flooring both here means the rounding in formatCountdown cannot push them up.
        minutes = std::floor(gameTime / 60.0f);
        seconds = std::floor(gameTime - minutes * 60.0f);
        // This counter runs upwards on its own and is not taken from gameTime. It is reset only
        // after the text is set, so a value above 90 can show for one frame: in steps of 4 it goes
        // 88, 92, then starts again from 0.
        miliseconds += dt * 100.0f;
        // The frame that crosses zero shows zeros rather than minus one minute and 59 seconds.
        if (gamePlayTime) gamePlayTime->text = gameTime < 0 ? formatCountdown(0, 0, 0) : formatCountdown(minutes, seconds, miliseconds);
        if (miliseconds > 90) miliseconds = 0;
    }
    // Ticks go on after an outcome because IsGameStart stays set. The two flags keep the failure
    // from starting again on later frames, and keep a clock that runs out after a completion from
    // failing the level.
    if (gameTime <= 0 && !isGameOver && !IsCompleted) {
        minutes = seconds = miliseconds = 0;
        startFailureSequence(FailCause::TimeUp);
        if (timeAlarm) timeAlarm->setActive(false);
        isGameOver = true;
    }
    // IsTimeLess latches, so the alarm and the text animation start once instead of on every frame
    // of the last ten seconds. A level given ten seconds or less starts them on its first tick.
    if (gameTime <= 10 && !IsTimeLess && !IsCompleted) {
        if (timeAlarm) timeAlarm->setActive(true);
        if (gamePlayTime)
            if (auto* a = gamePlayTime->object().getComponent<Animator>()) a->play("Timer Txt Anim");
        IsTimeLess = true;
    } else if (gameTime > 10) {
        if (timeAlarm) timeAlarm->setActive(false);
    }
    // A completion during the last ten seconds leaves the alarm on, and the branches above no
    // longer touch it, so it is switched off here.
    if (IsCompleted && timeAlarm) timeAlarm->setActive(false);
}

// ---- music and settings -----------------------------------------------------------------------

void gameManager::MusicBehaviour() { applyStoredMusic(engine().prefs(), BgmSFX.get(), MusicToggle.get()); }

void gameManager::MusicController() {
    // Without a toggle there is no state to store, so both the music and the saved setting stay as
    // they are.
    if (MusicToggle) storeMusicFromToggle(engine().prefs(), BgmSFX.get(), *MusicToggle);
}

// Stops play as Pause does, but with the settings panel and without asking for an ad. Oka_Settings
// is its counterpart and must undo each step.
void gameManager::Setting() {
    play(BtnSFX);
    setListener(0);
    engine().time().setTimeScale(0);
    IsGameStart = false;
    showDialog(4, true);
    if (hud) hud->setActive(false);
}

void gameManager::Oka_Settings() {
    play(BtnSFX);
    engine().time().setTimeScale(1);
    showDialog(4, false);
    if (hud) hud->setActive(true);
    IsGameStart = true;
    setListener(1);
}

void gameManager::OpenUrl(const std::string& url) { engine().app().openUrl(url); }

void gameManager::FadingImg() {
    if (Fading)
        if (auto* a = Fading->getComponent<Animator>()) a->setBool("IsFade", true);
}

void gameManager::buttonClick() { play(BtnSFX); }

// ---- stage controls -----------------------------------------------------------------------------

void gameManager::OnBoxLid() {
    // The stage is reached by component and operation name, so the compiler does not check the
    // link: a rename on the other side has to be repeated here. OnTap works the same way.
    if (Box) callOperation(*Box, "FlapController", "CloseTheFlap");
}

void gameManager::OnTap(bool isTap) {
    if (Tape) callOperation(*Tape, "TapeController", "OnTap", isTap);
}

// ---- outcome ------------------------------------------------------------------------------------

void gameManager::OnLevelComplete() {
    // A level ends once: a completion reported after the failure has begun is ignored.
    if (IsCompleted || isGameOver) return;
    engine().app().vibrate();
    startRoutine(completionSequence());
    IsCompleted = true;
}

// The HUD and the sounds change at once, the progress and panel follow after one second, and the
// slow motion and the ad a quarter of a second later.
Routine gameManager::completionSequence() {
    if (hud) hud->setActive(false);
    play(LevelWinSFx);
    if (BgmSFX) BgmSFX->volume = 0.2f;
    co_await wait::seconds(1);
    // Cash for a first completion is written with the level's progress, and shown on its panel.
    const int records = static_cast<int>(AllLevelsData.size());
    // This must come before writeCompletion, which sets the unlock key that marks a level as
    // already completed and also moves LevelNumber. In the other order a first completion would be
    // judged by the wrong level.
    const int earned = WritesProgress ? progress::awardFirstCompletion(engine().prefs(), LevelNumber, records) : 0;
    for (const Ref<Text>& line : CashEarnedTexts)
        if (line) {
            line->text = "+" + std::to_string(earned) + " cash";
            line->object().setActive(earned > 0);
        }
    // With WritesProgress off the write is skipped and the ordinary completion panel is shown,
    // whatever the level.
    if (WritesProgress && progress::writeCompletion(engine().prefs(), LevelNumber, static_cast<int>(AllLevelsData.size()))) {
        showDialog(2, true);
        IsLastLevel = true;
    } else {
        showDialog(1, true);
    }
    // No wait lies between the write and this flag, so Retry undoes a completion only once it has
    // been written.
    isLevelCompButRetry = true;
    co_await wait::seconds(0.25);
    engine().time().setTimeScale(0.25f);
    askForAd(adLocation::LevelComplete);
}

void gameManager::OnLevelFail() { OnLevelFail(FailCause::Other); }

// Adds the outcome check and the vibration to startFailureSequence. The countdown calls that one
// directly after a check of its own, so running out of time does not vibrate here.
void gameManager::OnLevelFail(FailCause cause) {
    if (IsCompleted || isGameOver) return;
    engine().app().vibrate();
    startFailureSequence(cause);
}

// Makes no check for an earlier outcome; the caller has to.
void gameManager::startFailureSequence(FailCause cause) {
    // The first step runs inside this call, so the flag is set before any later report.
    if (BgmSFX) BgmSFX->stop();
    play(LevelFail);
    if (hud) hud->setActive(false);
    if (FailCauseTxt) {
        FailCauseTxt->text = cause == FailCause::TapeTooLong ? "The tape ran too long."
                             : cause == FailCause::TimeUp    ? "Time is up."
                                                             : "";
        // FailCause::Other has no text, so its line is hidden rather than left empty on the panel.
        FailCauseTxt->object().setActive(!FailCauseTxt->text.empty());
    }
    showDialog(3, true);
    isGameOver = true;
    startRoutine(failureRest());
}

// Leaves half a second of sound and movement after the panel appears, then stops both before the
// ads are asked for.
Routine gameManager::failureRest() {
    co_await wait::seconds(0.5);
    setListener(0);
    engine().time().setTimeScale(0);
    askForAd(adLocation::LevelFail);
    if (AdPlacements::current) AdPlacements::current->ShowRewardedAd();
}

void gameManager::OnFailAndRewardComplete() {
    // Moves the stored number and LevelNumber but loads nothing. As isLevelCompButRetry is not set
    // by a failure, a following Retry keeps the pass and loads the level after the failed one.
    if (WritesProgress) progress::writeRewardedPass(engine().prefs(), LevelNumber, static_cast<int>(AllLevelsData.size()));
}

// ---- navigation ---------------------------------------------------------------------------------

void gameManager::leaveFor(const std::string& scene, float secondsToWait) {
    // Set at once, so further presses of Next, Retry or Menu during the wait are ignored.
    leaving_ = true;
    startRoutine(loadingWait(scene, secondsToWait));
}

// The scene name is taken by value because the routine outlives the call: a reference could point
// to a string that is gone when the wait ends.
Routine gameManager::loadingWait(std::string scene, float secondsToWait) {
    if (Loading) Loading->setActive(true);
    // Real seconds: an outcome sequence still running may slow or stop the time meanwhile.
    co_await wait::realSeconds(secondsToWait);
    engine().scenes().load(scene);
}

void gameManager::Next() {
    if (leaving_) return;
    play(BtnSFX);
    setListener(1);
    engine().time().setTimeScale(1);
    // Loading the same scene is enough to advance, since the completion has already raised the
    // stored number. With WritesProgress off, the first level is played again.
    leaveFor(engine().scenes().activeName(), 3);
    askForAd(adLocation::Loading);
}

void gameManager::Retry() {
    // This guard also protects the progress: a second press would undo the completion twice and
    // step back one level too far.
    if (leaving_) return;
    setListener(1);
    // For example, completing index 4 moved the stored number from 5 to 6. The undo brings back 5,
    // so the reload plays the same level.
    if (WritesProgress && (IsLastLevel || isLevelCompButRetry))
        progress::undoCompletion(engine().prefs(), LevelNumber, static_cast<int>(AllLevelsData.size()), IsLastLevel);
    play(BtnSFX);
    engine().time().setTimeScale(1);
    leaveFor(engine().scenes().activeName(), 1);
}

void gameManager::Pause() {
    play(BtnSFX);
    setListener(0);
    engine().time().setTimeScale(0);
    IsGameStart = false;
    showDialog(0, true);
    if (hud) hud->setActive(false);
    askForAd(adLocation::Pause);
}

void gameManager::Resume() {
    play(BtnSFX);
    engine().time().setTimeScale(1);
    showDialog(0, false);
    if (hud) hud->setActive(true);
    IsGameStart = true;
    setListener(1);
    askForAd(adLocation::Resume);
}

void gameManager::Menu() {
    if (leaving_) return;
    setListener(1);
    play(BtnSFX);
    engine().time().setTimeScale(1);
    // With the store cleared, the level number reads as 0 and onCreate turns it into level 1, so
    // the campaign begins again.
    if (IsLastLevel) engine().prefs().clearAll();
    leaveFor("MainMenu", 7);
    askForAd(adLocation::Loading);
}

void gameManager::askForAd(adLocation place) {
    if (AdPlacements::current) AdPlacements::current->showAd(place);
}

}  // namespace velmora
