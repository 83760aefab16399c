// The controller of one level of the gameplay scene: shows the level root chosen by the stored
// level number, dresses the scene (background, box texture, music), runs the objective panel and
// the countdown, the settings and pause panels, and carries the level to its outcome (completion
// or failure sequence, progress writes, outcome panels) and to the next scene.
#pragma once

#include <string>
#include <vector>

#include "level/ad_placements.h"
#include "level/levels_data.h"
#include "platform/core/asset.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/type_registry.h"

namespace velmora {

class Text;
class Toggle;
class AudioSource;
class Material;
class Texture;

// Which background texture a level number (1-based, as shown) takes: 0 for even numbers, else 1
// for multiples of 3, else 2 for multiples of 5, else -1 (the scene's texture stays).
int backgroundTextureIndex(int levelNumber);

class gameManager : public Component {
public:
    static gameManager* instance;

    Ref<Text> gamePlayTime;
    Ref<Text> LevelCountTxt;
    Ref<Toggle> MusicToggle;
    float gameTime = 0;
    float miliseconds = 0;
    float seconds = 0;
    float minutes = 0;
    int LevelNumber = 0;
    bool isGameOver = false;
    bool IsTimeLess = false;
    bool isLevelCompButRetry = false;
    bool IsGameStart = false;
    bool IsLastLevel = false;
    Ref<SceneObject> hud;
    Ref<SceneObject> TimeUi;
    Ref<SceneObject> Tutorial;
    Ref<SceneObject> timeAlarm;
    Ref<SceneObject> LevelParent;
    Ref<SceneObject> Fading;
    Ref<SceneObject> Tape;
    Ref<SceneObject> Box;
    Ref<SceneObject> BgPlane;
    AssetRef<Material> BoxMaterail;
    Ref<AudioSource> BgmSFX;
    Ref<AudioSource> BtnSFX;
    Ref<AudioSource> LevelWinSFx;
    Ref<AudioSource> LevelFail;
    std::vector<Ref<SceneObject>> Dialogs;
    std::vector<AssetRef<Texture>> BgPlaneTexture;
    std::vector<AssetRef<Texture>> BoxTextures;
    Ref<SceneObject> Loading;
    std::vector<LevelsData> AllLevelsData;
    bool IsCompleted = false;
    // Off in scenes outside the packing campaign (the kit's Arena): outcomes, retries and the
    // menu then leave every saved key of the campaign as it is.
    bool WritesProgress = true;
    // The cash line of the completion panels ("+50 cash"), shown only when a first completion
    // earned some; the cause line of the failure panel.
    std::vector<Ref<Text>> CashEarnedTexts;
    Ref<Text> FailCauseTxt;

    // Why a level failed, named on the failure panel.
    enum class FailCause { Other, TapeTooLong, TimeUp };
    // A failure with its cause; OnLevelFail() is this with FailCause::Other.
    void OnLevelFail(FailCause cause);

    // The level has its outcome (completed or failed); a later report is ignored.
    bool levelHasEnded() const { return IsCompleted || isGameOver; }

    static void describe(TypeBuilder<gameManager>& t);

    void onCreate() override;
    void onStart() override;
    void onUpdate() override;
    void onDestroy() override;

    // Objective panel, music, settings.
    void OK_Objective();
    void MusicBehaviour();
    void MusicController();
    void Setting();
    void Oka_Settings();
    void OpenUrl(const std::string& UrlToBeLoaded);
    void FadingImg();
    void buttonClick();
    // Stage controls: forwarded to the box's flap stage and the shown taping stage.
    void OnBoxLid();
    void OnTap(bool isTap);
    // Outcome and navigation.
    void OnLevelComplete();
    void OnLevelFail();
    void OnFailAndRewardComplete();
    void Next();
    void Retry();
    void Pause();
    void Resume();
    void Menu();

private:
    void countdownTick();
    void startFailureSequence(FailCause cause);
    Routine completionSequence();
    Routine failureRest();
    Routine loadingWait(std::string scene, float seconds);
    void leaveFor(const std::string& scene, float seconds);
    void setListener(float volume);
    // The ad of `place`, when a placement manager lives.
    void askForAd(adLocation place);
    void play(const Ref<AudioSource>& s);
    void showDialog(size_t index, bool shown);
    const LevelsData* currentRecord() const;

    bool leaving_ = false;  // Next, Retry or Menu has started the loading wait
    Connection pauseListener_;  // the application-pause listener
};

}  // namespace velmora
