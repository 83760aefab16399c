// The game's own front-end scene files: each loads and runs without a complaint, every
// reference the components need is wired, the content follows its rules (50 level buttons,
// priced items, one model place per truck), and the screens work when played by pointer.
#include <charconv>
#include <map>
#include <set>

#include "frontend/jet_selection.h"
#include "frontend/level_manager1.h"
#include "frontend/main_menu_controller.h"
#include "frontend/player_store_manager.h"
#include "frontend/sounds_manager.h"
#include "frontend_fixture.h"
#include "level/save_keys.h"
#include "platform/core/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_layout.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// TextTyper is left out: it takes its references from its own object when it starts.
const char* kFrontendTypes[] = {"Splash", "MainMenuController", "Experience", "levelManager1",
                                "playerStoreManager", "JetSelection", "SoundsManager", "SoundsManagerLink", "SceneLink"};

class SceneFilesTest : public FrontendTest {
protected:
    SceneFilesTest() : FrontendTest(VELMORA_ASSET_DIR) {}

    // "Object path Type.field" of every reference field of a front-end component that is not set.
    std::set<std::string> unsetReferences() {
        std::set<std::string> out;
        const std::set<std::string> ours(std::begin(kFrontendTypes), std::end(kFrontendTypes));
        engine.world().forEachObject([&](SceneObject& o) {
            for (auto& c : o.components()) {
                if (!ours.count(c->type().name)) continue;
                void* self = c->type().self(c.get());
                for (const FieldInfo& f : c->type().fields) {
                    const ValueType& vt = *f.type;
                    void* addr = f.address(self);
                    auto check = [&](const ValueType& t, void* v, const std::string& what) {
                        if ((t.kind() == ValueKind::ObjectRef && !t.object(v)) || (t.kind() == ValueKind::ComponentRef && !t.component(v)))
                            out.insert(o.path() + " " + c->type().name + "." + what);
                    };
                    if (vt.kind() == ValueKind::List)
                        for (size_t i = 0; i < vt.size(addr); ++i) check(*vt.element(), vt.at(addr, i), f.name + "[" + std::to_string(i) + "]");
                    else
                        check(vt, addr, f.name);
                }
            }
            return true;
        });
        return out;
    }
    void expectQuietRun(const char* scene, double seconds) {
        engine.scenes().loadNow(scene);
        run(seconds);
        std::string complaints;
        for (auto& l : engine.log().lines())
            if (l.level != LogLevel::Info) complaints += l.message + "\n";
        EXPECT_EQ(complaints, "") << scene;
    }
    void clickObject(const std::string& path) {
        ASSERT_TRUE(shown(path)) << path << " is not shown";
        click(path);
    }
};

}  // namespace

TEST_F(SceneFilesTest, EverySceneLoadsRunsAndWiresItsReferences) {
    const std::map<std::string, std::set<std::string>> unused = {
        {"Splash", {}},
        {"MainMenu", {"/Canvas/TruckPanel JetSelection.Loading"}},
        // The level list's controller has no privacy panel or music switch of its own.
        {"LevelSelection", {"/Menu MainMenuController.PrivacyPanel", "/Menu MainMenuController.MusicToggle"}},
        {"Store", {"/Store playerStoreManager.BtnClickSound", "/Store playerStoreManager.GunSwipeSound"}},
    };
    for (auto& [scene, expected] : unused) {
        engine.prefs().setInt(keys::kPrivacy, 1);  // so that the menu does not stop at its panel
        expectQuietRun(scene.c_str(), 0.5);
        EXPECT_EQ(engine.scenes().activeName(), scene);
        EXPECT_EQ(unsetReferences(), expected) << scene;
        ASSERT_NE(SoundsManager::instance, nullptr) << scene;
    }
}

TEST_F(SceneFilesTest, SplashTypesAndHandsOverToTheMenuKeepingOneSoundsManager) {
    expectQuietRun("Splash", 1.0);
    SoundsManager* sounds = SoundsManager::instance;
    EXPECT_EQ(component<Text>("/Canvas/Loading").text.substr(0, 4), " LOA");
    // The typed lines grow downward from a fixed top: the first line does not move at a break.
    const TextAlignment a = component<Text>("/Canvas/Loading").alignment;
    EXPECT_TRUE(a == TextAlignment::UpperLeft || a == TextAlignment::UpperCenter || a == TextAlignment::UpperRight);
    run(2.4);
    EXPECT_EQ(engine.scenes().activeName(), "MainMenu");
    EXPECT_EQ(SoundsManager::instance, sounds);
    EXPECT_EQ(prefKeysWritten()[0], "Music");
    EXPECT_EQ(prefKeysWritten()[1], "FirstTime");
    EXPECT_TRUE(shown("/Canvas/Privacy") && shown("/Canvas/Consent"));
    EXPECT_EQ(logCount("Start Function   MainMenu"), 1);
}

TEST_F(SceneFilesTest, MainMenuContent) {
    engine.scenes().loadNow("MainMenu");
    // On a first start both cards are up: the consent card on top covers the privacy card whole,
    // its close button included.
    const UiRect consent = uiFrameOf(at("/Canvas/Consent/Card"))->rect;
    for (const char* behind : {"/Canvas/Privacy/Card", "/Canvas/Privacy/Card/Close", "/Canvas/Privacy/Card/Title"}) {
        const UiRect r = uiFrameOf(at(behind))->rect;
        EXPECT_TRUE(consent.contains(r.min) && consent.contains(r.max)) << behind;
    }
    // The music switch's off state differs from on by a shape, not only by colour.
    EXPECT_EQ(component<Text>("/Canvas/Home/Music/Off/Slash").text, "⊘");
    auto& levels = component<levelManager1>("/Canvas/LevelPanel");
    ASSERT_EQ(levels.levelButton.size(), 50u);
    for (int i = 0; i < 50; ++i) {
        const OpArg number = i + 1;
        EXPECT_TRUE(levels.levelButton[i]->onClick.calls("levelManager1", "levelSetting", &number)) << i;
    }
    auto& trucks = component<JetSelection>("/Canvas/TruckPanel");
    EXPECT_EQ(trucks.ModelSpecs.size(), static_cast<size_t>(trucks.Items));
    // The home view is the glide's resting place for the first truck, so opening the panel does not jump.
    Vec3 target;
    ASSERT_TRUE(trucks.cameraTarget(target));
    EXPECT_NEAR(glm::distance(target, at("/Main Camera").transform().position()), 0, 1e-2);
}

TEST_F(SceneFilesTest, StoreContent) {
    engine.scenes().loadNow("Store");
    auto& store = component<playerStoreManager>("/Store");
    const size_t n = store.itemSwipe.size();
    ASSERT_GE(n, 6u);
    for (auto* list : {&store.FirstValues, &store.SecondValues, &store.ThirdValues}) {
        ASSERT_EQ(list->size(), n);
        for (float v : *list) EXPECT_TRUE(v >= 0 && v <= 1) << v;
    }
    ASSERT_EQ(store.ModelSwipe.size(), n);
    ASSERT_EQ(store.ItemPrices.size(), n);
    ASSERT_EQ(store.ItemPricesImages.size(), n);
    int last = -1;
    for (size_t i = 0; i < n; ++i) {
        const std::string& label = store.ItemPrices[i]->text;
        int price = -1;
        auto [end, ec] = std::from_chars(label.data(), label.data() + label.size(), price);
        ASSERT_TRUE(ec == std::errc() && end == label.data() + label.size()) << label;
        EXPECT_GT(price, last) << i;  // the first is free, each next one dearer
        last = price;
    }
    EXPECT_EQ(store.ItemPrices[0]->text, "0");
}

TEST_F(SceneFilesTest, FirstStartPlayedByPointerIntoTheLevelList) {
    engine.scenes().loadNow("MainMenu");
    step();
    // Both first-start panels are up; the back key does nothing while the privacy panel is.
    pressKey("Escape");
    EXPECT_FALSE(shown("/Canvas/ExitPrompt"));
    clickObject("/Canvas/Consent/Card/Agree");
    EXPECT_FALSE(shown("/Canvas/Consent"));
    EXPECT_TRUE(shown("/Canvas/Privacy"));
    clickObject("/Canvas/Privacy/Card/Accept");
    EXPECT_EQ(engine.prefs().getInt(keys::kPrivacy), 1);
    EXPECT_TRUE(shown("/Effects"));

    // Now the back key opens the exit prompt, and STAY closes it.
    pressKey("Escape");
    EXPECT_TRUE(shown("/Canvas/ExitPrompt"));
    clickObject("/Canvas/ExitPrompt/Card/Stay");
    EXPECT_FALSE(shown("/Canvas/ExitPrompt"));

    // Music off by the switch.
    clickObject("/Canvas/Home/Music");
    EXPECT_EQ(engine.prefs().getInt(keys::kMusic), 0);

    // Play opens the level list with only level 1; its button stores the number and loads.
    clickObject("/Canvas/Home/Play");
    step();  // the list works out its buttons when it starts
    EXPECT_TRUE(shown("/Canvas/LevelPanel"));
    EXPECT_TRUE(shown("/Canvas/LevelPanel/Card/Levels/Level 1"));
    EXPECT_FALSE(shown("/Canvas/LevelPanel/Card/Levels/Level 2"));
    EXPECT_FALSE(shown("/Canvas/LevelPanel/Card/Continue"));
    clickObject("/Canvas/LevelPanel/Card/Levels/Level 1");
    EXPECT_EQ(engine.prefs().getInt(keys::kLevelNumber), 1);
    EXPECT_TRUE(shown("/Canvas/Loading"));
}

TEST_F(SceneFilesTest, TruckPanelAndSoundPanelByPointer) {
    engine.prefs().setInt(keys::kPrivacy, 1);
    engine.prefs().setInt(keys::kConsent, 1);
    engine.scenes().loadNow("MainMenu");
    step();
    clickObject("/Canvas/Home/Trucks");
    EXPECT_FALSE(shown("/Canvas/Home"));
    clickObject("/Canvas/TruckPanel/Hud/Next");
    EXPECT_EQ(component<JetSelection>("/Canvas/TruckPanel").arrayIndex, 1);
    clickObject("/Canvas/TruckPanel/Hud/Buy");
    EXPECT_TRUE(shown("/Canvas/TruckPanel/NotYet"));  // a fresh player is below level 5
    clickObject("/Canvas/TruckPanel/NotYet/Card/OK");
    clickObject("/Canvas/TruckPanel/Hud/Back");
    EXPECT_TRUE(shown("/Canvas/Home"));

    clickObject("/Canvas/Home/Sound");
    EXPECT_TRUE(shown("/SoundsManager/Canvas/Settings"));
    // A press on the left end of the music slider sets -80 dB.
    SceneObject& slider = at("/SoundsManager/Canvas/Settings/Card/MusicSlider");
    auto frame = uiFrameOf(slider);
    ASSERT_TRUE(frame);
    engine.input().pointerDown(Vec2(frame->rect.min.x + 1, frame->rect.center().y));
    step();
    engine.input().pointerUp();
    step();
    EXPECT_NEAR(engine.prefs().getFloat(keys::kMusicLevel), -80, 0.5);
    clickObject("/SoundsManager/Canvas/Settings/Card/OK");
    EXPECT_FALSE(shown("/SoundsManager/Canvas/Settings"));
}
