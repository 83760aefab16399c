// The level controller: countdown, outcome sequences, progress writes and navigation, played
// on a small gameplay scene with the controller's panels and level roots.
#include <tuple>

#include "../support/game_fixture.h"
#include "level/countdown_display.h"
#include "level/game_manager.h"
#include "level/save_keys.h"
#include "platform/audio/audio_module.h"
#include "platform/audio/audio_system.h"
#include "platform/ui/text.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// A gameplay scene whose level table has `times[i]` seconds of countdown for level i (0: none).
std::string gameplayScene(const std::vector<float>& times) {
    Json records = Json::array(), roots = Json::array();
    for (size_t i = 0; i < times.size(); ++i) {
        records.push_back({{"IfLevelConsistTime", times[i] > 0}, {"LevelsTime", times[i]}});
        roots.push_back({{"name", "L" + std::to_string(i + 1)}, {"active", false}});
    }
    auto panel = [](const char* name) { return Json{{"name", name}, {"active", false}}; };
    Json canvas = {{"name", "Canvas"},
                   {"children",
                    {{{"name", "Level"}, {"components", {{{"type", "Text"}}}}},
                     {{"name", "TimeUi"}, {"active", false}, {"children", {{{"name", "Time"}, {"components", {{{"type", "Text"}}}}}}}},
                     {{"name", "Hud"}},
                     {{"name", "Objective"}, {"active", false}},
                     panel("Alarm"), panel("Loading"), panel("Pause"), panel("Complete"), panel("LastComplete"),
                     panel("Fail"), panel("Settings")}}};
    Json manager = {{"name", "Game"},
                    {"components",
                     {{{"type", "gameManager"},
                       {"fields",
                        {{"gamePlayTime", "/Canvas/TimeUi/Time"},
                         {"LevelCountTxt", "/Canvas/Level"},
                         {"hud", "/Canvas/Hud"},
                         {"TimeUi", "/Canvas/TimeUi"},
                         {"Tutorial", "/Canvas/Objective"},
                         {"timeAlarm", "/Canvas/Alarm"},
                         {"LevelParent", "/Levels"},
                         {"Loading", "/Canvas/Loading"},
                         {"Dialogs", {"/Canvas/Pause", "/Canvas/Complete", "/Canvas/LastComplete", "/Canvas/Fail", "/Canvas/Settings"}},
                         {"AllLevelsData", records}}}}}}};
    return Json{{"objects", {manager, canvas, {{"name", "Levels"}, {"children", roots}}}}}.dump();
}

class GameManagerTest : public GameTest {
protected:
    // Plays level `number` of a table of 50 levels, with `seconds` of countdown on every level.
    gameManager& startLevel(int number, float seconds = 0) {
        engine.prefs().setInt(keys::kLevelNumber, number);
        loadScene("GamePlay", gameplayScene(std::vector<float>(50, seconds)));
        step();
        events.clear();
        return *gameManager::instance;
    }
    bool shown(const std::string& path) { return at(path).activeSelf(); }
    std::string display() { return at("/Canvas/TimeUi/Time").getComponent<Text>()->text; }
};

}  // namespace

TEST(LevelRules, BackgroundTextureByLevelNumber) {
    const std::pair<int, int> cases[] = {{2, 0}, {3, 1}, {5, 2}, {15, 1}, {1, -1}, {7, -1}, {49, -1}, {10, 0}, {25, 2}, {50, 0}};
    for (auto [number, texture] : cases) EXPECT_EQ(backgroundTextureIndex(number), texture) << "level " << number;
}

TEST(LevelRules, CountdownDisplayFormat) {
    EXPECT_EQ(formatCountdown(1, 5, 0), "01:05:00");
    EXPECT_EQ(formatCountdown(0, 5, 37.5f), "00:05:38");  // halves away from zero
    EXPECT_EQ(formatCountdown(0, 0, 90.4f), "00:00:90");
    EXPECT_EQ(formatCountdown(12, 59, 2.49f), "12:59:02");
    EXPECT_EQ(formatCountdown(123, 0, 0), "123:00:00");
    EXPECT_EQ(formatCountdown(-1, 59, 3), "-01:59:03");
}

TEST_F(GameManagerTest, StartShowsTheStoredLevelAndTheObjectivePanel) {
    gameManager& gm = startLevel(7);
    EXPECT_EQ(gm.LevelNumber, 6);
    EXPECT_TRUE(shown("/Levels/L7"));
    EXPECT_FALSE(shown("/Levels/L6"));
    EXPECT_TRUE(shown("/Canvas/Objective"));
    EXPECT_FALSE(shown("/Canvas/Hud"));
    EXPECT_EQ(at("/Canvas/Level").getComponent<Text>()->text, "7");
    EXPECT_EQ(engine.prefs().getInt(keys::kLevelFor1stTime), 1);
}

TEST_F(GameManagerTest, StoredLevelOutsideTheTablePlaysTheNearestAndWritesItBack) {
    for (auto [stored, index] : {std::pair{0, 0}, std::pair{-3, 0}, std::pair{99, 49}}) {
        engine.prefs().setInt(keys::kLevelNumber, stored);
        loadScene("GamePlay", gameplayScene(std::vector<float>(50, 0)));
        events.clear();
        step();
        EXPECT_EQ(gameManager::instance->LevelNumber, index) << stored;
        // Progress counts from the level played: completing it then writes the next one.
        EXPECT_EQ(engine.prefs().getInt(keys::kLevelNumber), index + 1) << stored;
    }
    EXPECT_TRUE(engine.log().contains("\"Level_Number\" is 0, outside 1..50; playing level 1"));

    engine.prefs().setInt(keys::kLevelNumber, 0);
    loadScene("GamePlay", gameplayScene(std::vector<float>(50, 0)));
    step();
    gameManager::instance->OnLevelComplete();
    run(1.1);
    EXPECT_EQ(engine.prefs().getInt(keys::kLevelNumber), 2);
}

TEST_F(GameManagerTest, CountdownDisplayAndAlarm) {
    gameManager& gm = startLevel(3, 65.5f);
    run(1.0);
    EXPECT_FALSE(shown("/Canvas/TimeUi"));  // nothing ticks behind the objective panel
    gm.OK_Objective();
    step();
    EXPECT_TRUE(shown("/Canvas/TimeUi"));
    EXPECT_EQ(display().substr(0, 5), "01:05");
    EXPECT_FALSE(shown("/Canvas/Alarm"));
    gm.Setting();
    run(2.0);  // the settings panel freezes the countdown
    EXPECT_NEAR(gm.gameTime, 65.5f - 1.0f / 60, 1e-3);
    gm.Oka_Settings();
    gm.gameTime = 10.2f;
    run(0.5);
    EXPECT_TRUE(shown("/Canvas/Alarm"));
    EXPECT_TRUE(gm.IsTimeLess);
}

TEST_F(GameManagerTest, RunningOutOfTimeFailsOnceWithoutVibrating) {
    gameManager& gm = startLevel(4, 0.5f);
    gm.OK_Objective();
    run(0.4);
    EXPECT_TRUE(shown("/Canvas/Alarm"));  // 10 s or less: the alarm from the first tick
    run(2.0);
    EXPECT_TRUE(gm.isGameOver);
    EXPECT_TRUE(shown("/Canvas/Fail"));
    EXPECT_FALSE(shown("/Canvas/Alarm"));
    EXPECT_EQ(count("vibrate"), 0);
    EXPECT_EQ(engine.time().timeScale(), 0.0f);
    EXPECT_EQ(audio(engine).listenerVolume(), 0.0f);
    EXPECT_EQ(display(), "00:00:00");
}

TEST_F(GameManagerTest, LevelWithoutCountdownNeverShowsTheTimer) {
    gameManager& gm = startLevel(5, 0);
    gm.OK_Objective();
    run(3.0);
    EXPECT_FALSE(shown("/Canvas/TimeUi"));
    EXPECT_FALSE(gm.isGameOver);
}

TEST_F(GameManagerTest, CompletionWritesProgressOnceAfterOneSecond) {
    gameManager& gm = startLevel(10);
    gm.OK_Objective();
    gm.OnLevelComplete();
    gm.OnLevelComplete();  // a second report in the same frame
    gm.OnLevelFail();      // ignored after a completion
    EXPECT_EQ(count("vibrate"), 1);
    run(0.9);
    EXPECT_EQ(engine.prefs().getInt(keys::kLevelNumber), 10);  // quitting now keeps the old values
    run(0.2);
    EXPECT_EQ(engine.prefs().getInt(keys::kLevelNumber), 11);
    EXPECT_EQ(engine.prefs().getInt("levels_0_10"), 1);
    EXPECT_EQ(prefWrites(keys::kLevelNumber), 1);
    EXPECT_TRUE(shown("/Canvas/Complete"));
    EXPECT_FALSE(shown("/Canvas/Fail"));
    run(0.3);
    EXPECT_EQ(engine.time().timeScale(), 0.25f);

    // Retry undoes the level number but keeps the next level unlocked, then replays.
    gm.Retry();
    gm.Retry();  // a second press during the wait does nothing
    EXPECT_EQ(engine.prefs().getInt(keys::kLevelNumber), 10);
    EXPECT_EQ(engine.prefs().getInt("levels_0_10"), 1);
    EXPECT_EQ(engine.prefs().getInt("levels_0_9"), 1);
    EXPECT_TRUE(shown("/Canvas/Loading"));
    EXPECT_EQ(engine.time().timeScale(), 1.0f);
    run(1.1);
    ASSERT_NE(gameManager::instance, nullptr);
    EXPECT_NE(gameManager::instance, &gm);
    EXPECT_EQ(gameManager::instance->LevelNumber, 9);
}

TEST_F(GameManagerTest, LastLevelCompletionThenMenuClearsTheStore) {
    gameManager& gm = startLevel(50);
    engine.prefs().setInt(keys::kTutorial, 1);
    gm.OnLevelComplete();
    run(1.5);
    EXPECT_TRUE(shown("/Canvas/LastComplete"));
    EXPECT_EQ(engine.prefs().getInt(keys::kLevelNumber), 50);
    EXPECT_EQ(engine.prefs().getInt(keys::kMissionCompleted), 1);
    EXPECT_TRUE(gm.IsLastLevel);
    gm.Menu();
    EXPECT_FALSE(engine.prefs().hasKey(keys::kTutorial));
    EXPECT_EQ(count("prefs-cleared"), 1);
    run(6.9);
    EXPECT_EQ(engine.scenes().activeName(), "GamePlay");
    run(0.2);
    EXPECT_EQ(engine.scenes().activeName(), "MainMenu");
    EXPECT_EQ(gameManager::instance, nullptr);  // absent once its scene is gone
}

TEST_F(GameManagerTest, FailureFreezesAndSilencesAndVibratesOnce) {
    gameManager& gm = startLevel(12);
    gm.OnLevelFail();
    gm.OnLevelFail();
    EXPECT_EQ(count("vibrate"), 1);
    EXPECT_TRUE(gm.isGameOver);
    EXPECT_TRUE(shown("/Canvas/Fail"));
    run(0.6);
    EXPECT_EQ(engine.time().timeScale(), 0.0f);
    EXPECT_EQ(audio(engine).listenerVolume(), 0.0f);
    // Retry after a failure writes nothing.
    events.clear();
    gm.Retry();
    EXPECT_EQ(prefWrites(keys::kLevelNumber), 0);
}

// A level ends once: a completion reported after the failure began (the countdown ran out while
// a good last taping was lifting) changes nothing, and Retry replays the same level.
TEST_F(GameManagerTest, CompletionAfterAFailureIsIgnored) {
    gameManager& gm = startLevel(12, 0.3f);
    gm.OK_Objective();
    run(0.4);
    ASSERT_TRUE(gm.isGameOver);
    gm.OnLevelComplete();
    run(0.6);
    gm.OnLevelComplete();
    EXPECT_FALSE(gm.IsCompleted);
    EXPECT_FALSE(gm.isLevelCompButRetry);
    EXPECT_FALSE(shown("/Canvas/Complete"));
    EXPECT_EQ(engine.time().timeScale(), 0.0f);
    gm.Retry();
    run(1.5);  // the completion sequence, had it started, would run on now at time scale 1
    EXPECT_EQ(prefWrites(keys::kLevelNumber), 0);
    EXPECT_EQ(engine.prefs().getInt("levels_0_12"), 0);
    ASSERT_NE(gameManager::instance, nullptr);
    EXPECT_EQ(gameManager::instance->LevelNumber, 11);

    // The rewarded pass after a failure is not a second outcome: it still writes its progress.
    gameManager& again = *gameManager::instance;
    again.OnLevelFail();
    again.OnFailAndRewardComplete();
    EXPECT_EQ(engine.prefs().getInt(keys::kLevelNumber), 13);
}

// Next, Retry or Menu pressed before the completion sequence has slowed the scene: the loading
// wait still takes its time at normal speed.
TEST_F(GameManagerTest, LoadingWaitRunsAtNormalSpeedWhateverTheOutcomeDoes) {
    using Leave = void (gameManager::*)();
    const std::tuple<const char*, Leave, double, const char*> cases[] = {
        {"Next", &gameManager::Next, 3.0, "GamePlay"},
        {"Retry", &gameManager::Retry, 1.0, "GamePlay"},
        {"Menu", &gameManager::Menu, 7.0, "MainMenu"},
    };
    for (auto [what, leave, seconds, scene] : cases) {
        SCOPED_TRACE(what);
        gameManager& gm = startLevel(10);
        gm.OnLevelComplete();
        run(1.05);  // the completion panel is up; the slow motion comes 0.25 s later
        (gm.*leave)();
        run(0.5);
        EXPECT_EQ(engine.time().timeScale(), 0.25f);  // the sequence went on meanwhile
        run(seconds - 0.5 - 0.1);
        EXPECT_EQ(gameManager::instance, &gm);
        run(0.2);
        EXPECT_EQ(engine.scenes().activeName(), scene);
        EXPECT_NE(gameManager::instance, &gm);
    }
}

TEST_F(GameManagerTest, RewardedPassWritesProgressButNotTheLastLevelMemory) {
    gameManager& gm = startLevel(20);
    gm.OnLevelFail();
    gm.OnFailAndRewardComplete();
    EXPECT_EQ(engine.prefs().getInt(keys::kLevelNumber), 21);
    EXPECT_EQ(engine.prefs().getInt("levels_0_20"), 1);
    EXPECT_EQ(gm.LevelNumber, 20);

    gameManager& last = startLevel(50);
    last.OnLevelFail();
    last.OnFailAndRewardComplete();
    EXPECT_EQ(engine.prefs().getInt(keys::kLevelNumber), 50);
    EXPECT_EQ(engine.prefs().getInt(keys::kMissionCompleted), 1);
    EXPECT_FALSE(last.IsLastLevel);
    last.Menu();
    EXPECT_EQ(count("prefs-cleared"), 0);
}

TEST_F(GameManagerTest, PauseAndResume) {
    gameManager& gm = startLevel(2, 30);
    gm.OK_Objective();
    gm.Pause();
    EXPECT_TRUE(shown("/Canvas/Pause"));
    EXPECT_FALSE(gm.IsGameStart);
    EXPECT_EQ(engine.time().timeScale(), 0.0f);
    EXPECT_EQ(audio(engine).listenerVolume(), 0.0f);
    gm.Resume();
    EXPECT_FALSE(shown("/Canvas/Pause"));
    EXPECT_TRUE(shown("/Canvas/Hud"));
    EXPECT_EQ(engine.time().timeScale(), 1.0f);
    EXPECT_EQ(audio(engine).listenerVolume(), 1.0f);
}

TEST_F(GameManagerTest, GoingToTheBackgroundDuringPlayPausesTheLevel) {
    gameManager& gm = startLevel(6, 40);
    engine.app().setPaused(true);  // behind the objective panel: nothing to pause
    EXPECT_FALSE(shown("/Canvas/Pause"));
    engine.app().setPaused(false);
    gm.OK_Objective();
    engine.app().setPaused(true);
    EXPECT_TRUE(shown("/Canvas/Pause"));
    EXPECT_EQ(engine.time().timeScale(), 0.0f);
    engine.app().setPaused(false);
    EXPECT_TRUE(shown("/Canvas/Pause"));  // the player resumes with the panel's button
}

TEST(LevelRules, FirstCompletionCashRisesEveryFiveLevels) {
    const std::pair<int, int> cases[] = {{0, 50}, {4, 50}, {5, 60}, {24, 90}, {45, 140}, {49, 140}};
    for (auto [index, cash] : cases) EXPECT_EQ(progress::firstCompletionCash(index), cash) << "index " << index;
    int total = 0, levelsForSecondItem = 0;
    for (int i = 0; i < 50; ++i) {
        total += progress::firstCompletionCash(i);
        if (!levelsForSecondItem && total >= 250) levelsForSecondItem = i + 1;
    }
    EXPECT_EQ(levelsForSecondItem, 5);  // the store's second item costs 250
    EXPECT_GE(total, 3900);             // every item of the store, bought in turn
}

// Cash comes with a level's first completion only: not with a replay, not with a rewarded pass.
TEST_F(GameManagerTest, FirstCompletionEarnsCashWithTheProgress) {
    gameManager& gm = startLevel(7);
    gm.OnLevelComplete();
    run(0.9);
    EXPECT_EQ(engine.prefs().getInt(keys::kCash), 0);
    run(0.2);
    EXPECT_EQ(engine.prefs().getInt(keys::kCash), 60);

    // Replayed after Retry: the next level is unlocked already, so nothing more.
    gm.Retry();
    run(1.1);
    gameManager::instance->OnLevelComplete();
    run(1.1);
    EXPECT_EQ(engine.prefs().getInt(keys::kCash), 60);

    gameManager& passed = startLevel(20);
    passed.OnLevelFail();
    passed.OnFailAndRewardComplete();
    EXPECT_EQ(engine.prefs().getInt(keys::kCash), 60);

    gameManager& last = startLevel(50);
    last.OnLevelComplete();
    run(1.1);
    EXPECT_EQ(engine.prefs().getInt(keys::kCash), 200);
    gameManager& again = startLevel(50);
    again.OnLevelComplete();
    run(1.1);
    EXPECT_EQ(engine.prefs().getInt(keys::kCash), 200);
}
