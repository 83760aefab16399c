// Level selection: which buttons the unlock keys show, the continue-button rule, and the chosen
// level handed to the live main menu.
#include "frontend/level_manager1.h"
#include "frontend/main_menu_controller.h"
#include "frontend_fixture.h"
#include "level/save_keys.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// A level-selection scene with `buttons` level buttons (button i passes level number i + 1),
// a continue and a new-game button, and the main menu's controller beside it.
std::string levelScene(int buttons) {
    Json list = Json::array(), children = Json::array();
    // The path list and the child objects are filled in the same order, so entry i of
    // `levelButton` is the object named L(i + 1), and its click passes i + 1.
    for (int i = 0; i < buttons; ++i) {
        const std::string name = "L" + std::to_string(i + 1);
        list.push_back("/Canvas/Levels/" + name);
        children.push_back({{"name", name},
                            {"components",
                             {{{"type", "RectTransform"}},
                              {{"type", "Image"}},
                              {{"type", "Button"},
                               {"fields", {{"onClick", {{{"target", "/Levels"}, {"type", "levelManager1"}, {"op", "levelSetting"}, {"arg", i + 1}}}}}}}}}});
    }
    // Two objects are called Levels: this one under the canvas holds the buttons, while the one at
    // the root carries the controller that the clicks are sent to. Use the full path to tell them
    // apart.
    Json canvas = {{"name", "Canvas"},
                   {"components", {{{"type", "Canvas"}}}},
                   {"children", {{{"name", "Levels"}, {"children", children}}, {{"name", "Continue"}}, {{"name", "Loading"}, {"active", false}}}}};
    Json objects = {{{"name", "Menu"}, {"components", {{{"type", "MainMenuController"}, {"fields", {{"Loading", "/Canvas/Loading"}}}}}}},
                    {{"name", "Levels"}, {"components", {{{"type", "levelManager1"}, {"fields", {{"levelButton", list}, {"Continue", "/Canvas/Continue"}}}}}}},
                    canvas};
    return Json{{"objects", objects}}.dump();
}

class LevelSelectionTest : public FrontendTest {
protected:
    void start(int buttons = 8) {
        loadScene("LevelSelection", levelScene(buttons));
        step();
    }
    // The result holds zero-based indices, so L1 is reported as 0. That matches the number at the
    // end of the unlock keys, not the level number. Pass the same count here as to `start`.
    std::vector<int> shownButtons(int buttons = 8) {
        std::vector<int> out;
        for (int i = 0; i < buttons; ++i)
            if (shown("/Canvas/Levels/L" + std::to_string(i + 1))) out.push_back(i);
        return out;
    }
    void unlock(std::initializer_list<int> indices) {
        for (int i : indices) engine.prefs().setInt("levels_0_" + std::to_string(i), 1);
    }
};

}  // namespace

TEST_F(LevelSelectionTest, ButtonsFollowTheUnlockKeys) {
    struct Case {
        std::vector<int> unlocked;
        std::vector<int> shown;
    };
    // The cases agree on one rule: a button shows when its own key is unlocked and the next one is
    // not. With {0, 1, 3}, button 0 is hidden because 1 is open, 1 shows because 2 is closed, and
    // 3 shows because 4 is closed.
    const Case cases[] = {
        {{}, {0}},            // a fresh store: the first level only
        {{0, 1}, {1}},        // the usual progression shows the highest level
        {{0, 1, 2, 3, 4, 5, 6, 7}, {7}},
        {{0, 1, 3}, {1, 3}},  // a gap shows the top of each run
    };
    for (const Case& c : cases) {
        // Without this, keys unlocked by one case would still be there in the next.
        engine.prefs().clearAll();
        for (int i : c.unlocked) engine.prefs().setInt("levels_0_" + std::to_string(i), 1);
        start();
        EXPECT_EQ(shownButtons(), c.shown);
        // The first level's key is 1 after every start, also in the case that unlocked nothing
        // beforehand.
        EXPECT_EQ(engine.prefs().getInt("levels_0_0"), 1);
    }
    // The log runs on over all four starts. Key 0 is unlocked in each of them, key 3 only in the
    // last two cases.
    EXPECT_EQ(logCount("levels_____levels_0_0"), 4);
    EXPECT_EQ(logCount("levels_____levels_0_3"), 2);
}

TEST_F(LevelSelectionTest, AValueOtherThanOneIsLockedAndSceneNumberNamesTheSet) {
    unlock({1});
    // If 2 counted as unlocked, button 1 would give way to button 2 in the list below.
    engine.prefs().setInt("levels_0_2", 2);
    engine.prefs().setInt("levels_3_5", 1);
    start();
    EXPECT_EQ(shownButtons(), (std::vector<int>{1}));

    engine.prefs().setInt(keys::kSceneNumber, 3);
    start();
    // In set 3 only key 5 was stored beforehand; key 0 is opened by the start itself. They are two
    // separate runs, so both buttons show.
    EXPECT_EQ(shownButtons(), (std::vector<int>{0, 5}));
    EXPECT_EQ(engine.prefs().getInt("levels_3_0"), 1);
}

TEST_F(LevelSelectionTest, AnEmptyButtonListOnlyOpensTheFirstLevel) {
    start(0);
    // The exact list shows that the first level's key is written even without a button for it, and
    // that no other level key is touched.
    EXPECT_EQ(prefKeysWritten(), (std::vector<std::string>{"Music", "FirstTime", "levels_0_0"}));
}

TEST_F(LevelSelectionTest, ContinueShowsOnceALevelStartedUntilTheLastIsDone) {
    struct Case {
        int started, completed;
        bool shown;
    };
    // The button shows in the cases where the started number is greater than the completed one,
    // such as 7 against 2, and hides when they are equal or the completed one is ahead.
    const Case cases[] = {{0, 0, false}, {1, 0, true}, {1, 1, false}, {0, 1, false}, {7, 2, true}};
    for (const Case& c : cases) {
        engine.prefs().setInt(keys::kLevelFor1stTime, c.started);
        engine.prefs().setInt(keys::kMissionCompleted, c.completed);
        start();
        EXPECT_EQ(shown("/Canvas/Continue"), c.shown) << c.started << " " << c.completed;
    }
}

TEST_F(LevelSelectionTest, TheChosenButtonStoresItsLevelAndStartsItThroughTheMenu) {
    unlock({0, 1, 2});
    start();
    // Indices 0 to 2 are unlocked, so L3 is the one button showing; it passes 3, not its index 2.
    click("/Canvas/Levels/L3");
    EXPECT_EQ(engine.prefs().getInt(keys::kLevelNumber), 3);
    EXPECT_TRUE(shown("/Canvas/Loading"));
    // Slightly longer than the two seconds the menu spends on its loading screen.
    run(2.1);
    EXPECT_EQ(engine.scenes().activeName(), "Tutorial");  // the tutorial is not done yet

    engine.prefs().setInt(keys::kTutorial, 1);
    engine.prefs().setInt(keys::kMissionCompleted, 1);
    start();
    // A new game clears the completed count, set to 1 just above, as well as storing the level.
    // With the tutorial now done, the same wait ends in the level instead.
    component<levelManager1>("/Levels").NewGame(1);
    EXPECT_EQ(engine.prefs().getInt(keys::kMissionCompleted), 0);
    EXPECT_EQ(engine.prefs().getInt(keys::kLevelNumber), 1);
    run(2.1);
    EXPECT_EQ(engine.scenes().activeName(), "GamePlay");
}

TEST_F(LevelSelectionTest, WithoutAMainMenuTheChoiceIsStoredAndReported) {
    loadScene("LevelSelection", R"({"objects": [{"name": "Levels", "components": [{"type": "levelManager1"}]}]})");
    step();
    component<levelManager1>("/Levels").levelSetting(4);
    EXPECT_EQ(engine.prefs().getInt(keys::kLevelNumber), 4);
    EXPECT_EQ(logCount("no main menu controller"), 1);
    // Longer than the loading wait, so a delayed scene change would have shown by now.
    run(3);
    EXPECT_EQ(engine.scenes().activeName(), "LevelSelection");
}
