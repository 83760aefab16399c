// Key names and the level progress rules.
#include "level/save_keys.h"

#include <algorithm>

#include "platform/prefs/preferences_store.h"

namespace velmora {

// Builds the composed key names and moves the saved progress. A completion or rewarded pass raises
// the caller's index, unlocks that level and raises the stored number; undoCompletion steps the
// index and number back. The index is passed by reference, so the caller's copy moves along with
// the store.
std::string keys::unlockKey(const PreferencesStore& prefs, int levelIndex) {
    return "levels_" + std::to_string(prefs.getInt(kSceneNumber)) + "_" + std::to_string(levelIndex);
}

std::string keys::buyItemKey(int item) { return "BuyItem_" + std::to_string(item); }

// Each outcome's keys (the level unlocked, Level_Number) are one batch: on disk they never disagree.

bool progress::writeCompletion(PreferencesStore& prefs, int& levelIndex, int recordCount) {
    PreferencesStore::Batch outcome(prefs);
    // The last level has no successor: index and number stay in place, and kMissionCompleted
    // records the completion instead of an unlock key.
    if (levelIndex >= keys::kLastLevelIndex) {
        prefs.setInt(keys::kLevelNumber, keys::kLevelCount);
        prefs.setInt(keys::kMissionCompleted, 1);
        return true;
    }
    if (levelIndex < recordCount) {
        levelIndex += 1;
        prefs.setInt(keys::unlockKey(prefs, levelIndex), 1);
        prefs.setInt(keys::kLevelNumber, prefs.getInt(keys::kLevelNumber) + 1);
    }
    return false;
}

// Integer division makes the steps: index 12 gives 12 / 5 = 2, so 50 + 20 = 70. A negative index
// counts as 0.
int progress::firstCompletionCash(int levelIndex) { return 50 + 10 * (std::max(0, levelIndex) / 5); }

int progress::awardFirstCompletion(PreferencesStore& prefs, int levelIndex, int recordCount) {
    // The unlock key of the next level serves as the record of completion. A rewarded pass sets it
    // too, so completing that level later earns nothing.
    const bool first = levelIndex >= keys::kLastLevelIndex ? prefs.getInt(keys::kMissionCompleted) != 1
                       : levelIndex < recordCount        ? prefs.getInt(keys::unlockKey(prefs, levelIndex + 1)) != 1
                                                         : false;
    if (!first) return 0;
    const int cash = firstCompletionCash(std::min(levelIndex, keys::kLastLevelIndex));
    prefs.setInt(keys::kCash, prefs.getInt(keys::kCash) + cash);
    return cash;
}

void progress::writeRewardedPass(PreferencesStore& prefs, int& levelIndex, int recordCount) {
    PreferencesStore::Batch outcome(prefs);
    if (levelIndex > keys::kLastLevelIndex - 1) {
        prefs.setInt(keys::kLevelNumber, keys::kLevelCount);
        prefs.setInt(keys::kMissionCompleted, 1);
        return;
    }
    if (levelIndex < recordCount) {
        levelIndex += 1;
        prefs.setInt(keys::unlockKey(prefs, levelIndex), 1);
        prefs.setInt(keys::kLevelNumber, prefs.getInt(keys::kLevelNumber) + 1);
    }
}

void progress::undoCompletion(PreferencesStore& prefs, int& levelIndex, int recordCount, bool lastLevel) {
    PreferencesStore::Batch outcome(prefs);
    if (lastLevel) {
        prefs.setInt(keys::kLevelNumber, keys::kLevelCount);
        return;
    }
    if (levelIndex < recordCount) {
        levelIndex -= 1;
        // The key set here is that of the level being replayed; the next level's key is not
        // touched and stays unlocked.
        prefs.setInt(keys::unlockKey(prefs, levelIndex), 1);
        prefs.setInt(keys::kLevelNumber, prefs.getInt(keys::kLevelNumber) - 1);
    }
}

}  // namespace velmora
