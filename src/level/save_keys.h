// The catalogue of keys the game keeps in the preferences store, and the rules by which the
// level keys move on a completion, a rewarded pass and a retry. Every component that reads or
// writes a key names it through this header.
#pragma once

#include <string>

namespace velmora {

class PreferencesStore;

namespace keys {

// Level progress (int).
inline constexpr const char* kLevelNumber = "Level_Number";          // next level to play, 1..50
inline constexpr const char* kSceneNumber = "SceneNumber";           // middle part of unlock keys; never written
inline constexpr const char* kMissionCompleted = "MissionCompleted";  // 1: the last level is done
inline constexpr const char* kLevelFor1stTime = "LevelFor1stTime";    // non-zero: a level has been started
inline constexpr const char* kTutorial = "Tutorial";                 // 1: the tutorial is finished
// Settings.
inline constexpr const char* kMusic = "Music";          // int, 1 on, 0 off
inline constexpr const char* kFirstTime = "FirstTime";  // int, 1 after the first main-menu start
inline constexpr const char* kSoundLevel = "G_Sound";   // float, sound slider (mixer dB)
inline constexpr const char* kMusicLevel = "G_Music";   // float, music slider (mixer dB)
// Privacy and consent (int).
inline constexpr const char* kPrivacy = "Privacy";
inline constexpr const char* kConsent = "Consent";
inline constexpr const char* kConsentSet = "ConsentSet";
// Store (int).
inline constexpr const char* kCash = "Cash";
inline constexpr const char* kEquipeItem = "EquipeItem";    // item store's equipped item
inline constexpr const char* kEquipedItem = "EquipedItem";  // model store's selected model

inline constexpr int kLastLevelIndex = 49;  // level number 50
inline constexpr int kLevelCount = 50;

// "levels_" + s + "_" + n, where s is the stored "SceneNumber" (0 unless something wrote it).
std::string unlockKey(const PreferencesStore& prefs, int levelIndex);
// "BuyItem_" + i.
std::string buyItemKey(int item);

}  // namespace keys

// The progress writes of the level rules. `levelIndex` is the level controller's index, which
// the functions move as the rules say; `recordCount` is the size of the level table.
namespace progress {

// A completion of the level with index k, one second after it happened. Returns true when it was
// the last level (k >= 49): "Level_Number" = 50 and "MissionCompleted" = 1. Otherwise, when
// k < recordCount: index k + 1, its unlock key = 1, "Level_Number" = stored + 1.
bool writeCompletion(PreferencesStore& prefs, int& levelIndex, int recordCount);
// A rewarded pass after a failure: the same writes, at once; k > 48 counts as the last level.
void writeRewardedPass(PreferencesStore& prefs, int& levelIndex, int recordCount);
// The cash that completing the level with index k for the first time earns: 50 for levels 1 to
// 5, 10 more for each further five levels, up to 140 for levels 46 to 50 (docs/levels.md).
int firstCompletionCash(int levelIndex);
// Called with the completion's progress, before writeCompletion: when the level with index k has
// never been completed (the next level is still locked; for the last level, "MissionCompleted"
// is not yet 1), adds its cash to "Cash" and returns the amount; otherwise writes nothing and
// returns 0. A rewarded pass earns nothing.
int awardFirstCompletion(PreferencesStore& prefs, int levelIndex, int recordCount);
// Retry from the completion panel: undoes writeCompletion, keeping the next level unlocked.
void undoCompletion(PreferencesStore& prefs, int& levelIndex, int recordCount, bool lastLevel);

}  // namespace progress

}  // namespace velmora
