// The main menu and its consent panel: first start, the privacy panel and its four exits, the
// back key and the exit prompt, the music switch, the way into a level or the tutorial, and the
// web addresses of the link settings.
#include "frontend/experience.h"
#include "frontend/frontend_links.h"
#include "frontend/main_menu_controller.h"
#include "frontend_fixture.h"
#include "level/save_keys.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/toggle.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// Home and the panels start inactive while Effects starts active, so the checks see what the
// scripts changed and not how the scene began. The Music toggle is bound to the controller's
// `MusicController`, which lets a test store the setting by moving the switch.
const char* kMenuScene = R"({"objects": [
    {"name": "Menu", "components": [{"type": "MainMenuController", "fields": {
        "ExitPanel": "/Canvas/Exit", "PrivacyPanel": "/Canvas/Privacy", "Effects": "/Effects",
        "MusicToggle": "/Canvas/Home/Music", "MainMenu": ["/Canvas/Home"], "BgmSFX": "/Audio/Bgm",
        "btnSound": "/Audio/Click", "PlaybtnSound": "/Audio/Play", "Loading": "/Canvas/Loading"}}]},
    {"name": "Consent", "components": [{"type": "Experience", "fields": {"panel": "/Canvas/Consent"}}]},
    {"name": "Effects"},
    {"name": "Audio", "children": [
        {"name": "Bgm", "components": [{"type": "AudioSource", "fields": {"clip": "builtin:click", "loop": true}}]},
        {"name": "Click", "components": [{"type": "AudioSource", "fields": {"clip": "builtin:click"}}]},
        {"name": "Play", "components": [{"type": "AudioSource", "fields": {"clip": "builtin:click"}}]}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Home", "active": false, "children": [
            {"name": "Music", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Toggle", "fields": {
                "onValueChanged": [{"target": "/Menu", "type": "MainMenuController", "op": "MusicController"}]}}]}]},
        {"name": "Exit", "active": false},
        {"name": "Privacy", "active": false},
        {"name": "Consent", "active": false},
        {"name": "Loading", "active": false}]}]})";

class MainMenuTest : public FrontendTest {
protected:
    // The controller is taken from its static `instance` after the first step, when its start code
    // has run. Each call loads the scene again, so a reference from an earlier call must not be
    // used afterwards.
    MainMenuController& startMenu() {
        loadScene("MainMenu", kMenuScene);
        step();
        return *MainMenuController::instance;
    }
    // The key stays down after `holdBack(true)` until the matching `holdBack(false)`, so a test
    // can run further frames with it held. Each call runs one frame for the menu to notice the
    // change.
    void holdBack(bool down) {
        if (down)
            engine.input().keyDown("Escape");
        else
            engine.input().keyUp("Escape");
        step();
    }
    int urlsOpened(const std::string& url) const {
        int n = 0;
        // The comparison adds 1 for each "url" event with exactly this address. Events from before
        // the last `events.clear()` are not counted.
        for (auto& e : events) n += e["ev"] == "url" && e["url"] == url;
        return n;
    }
};

}  // namespace

TEST_F(MainMenuTest, FirstStartWritesMusicThenFirstTimeAndRaisesBothPanels) {
    MainMenuController& menu = startMenu();
    // The comparison is on order as well as content: the menu's two keys come first, then the
    // consent panel's.
    EXPECT_EQ(prefKeysWritten(), (std::vector<std::string>{"Music", "FirstTime", "Consent"}));
    EXPECT_EQ(engine.prefs().getInt(keys::kMusic), 1);
    EXPECT_TRUE(shown("/Canvas/Home"));
    EXPECT_TRUE(shown("/Canvas/Privacy"));
    EXPECT_TRUE(shown("/Canvas/Consent"));
    EXPECT_FALSE(shown("/Effects"));
    EXPECT_TRUE(menu.privacyPanelOpen());
    EXPECT_TRUE(component<AudioSource>("/Audio/Bgm").isPlaying());
    EXPECT_TRUE(component<Toggle>("/Canvas/Home/Music").isOn);

    // The back key does nothing while the privacy panel is up.
    holdBack(true);
    // A second frame with the key still held, so the prompt may not appear late either.
    step();
    EXPECT_FALSE(shown("/Canvas/Exit"));
    EXPECT_FALSE(menu.exitPromptOpen());
    holdBack(false);

    // A later start leaves "Music" alone and does not ask for consent again.
    events.clear();
    // Only the scene is loaded again; the preferences remain. The privacy panel returns because it
    // was never accepted, while consent has already been recorded.
    startMenu();
    EXPECT_TRUE(prefKeysWritten().empty());
    EXPECT_TRUE(shown("/Canvas/Privacy"));
    EXPECT_FALSE(shown("/Canvas/Consent"));
}

TEST_F(MainMenuTest, EveryPrivacyExitReArmsTheBackKey) {
    struct Case {
        const char* exit;
        // A pointer to the member function lets one loop put all four exits through the same
        // checks.
        void (MainMenuController::*op)();
        bool accepts;  // stores "Privacy" = 1
        bool opensPage;
    };
    const Case cases[] = {
        {"PolicyAccept", &MainMenuController::PolicyAccept, true, false},
        {"OpenPrivacyUrl", &MainMenuController::OpenPrivacyUrl, true, true},
        {"PrivacyToMainBack", &MainMenuController::PrivacyToMainBack, false, false},
        {"PolicyDecline", &MainMenuController::PolicyDecline, false, false},
    };
    const std::string page = FrontendLinks{}.privacyPolicyUrl;
    for (const Case& c : cases) {
        // Two of the exits store "Privacy", which would keep the panel down in the next pass and
        // fail the assertion below.
        engine.prefs().clearAll();
        events.clear();
        MainMenuController& menu = startMenu();
        ASSERT_TRUE(menu.privacyPanelOpen()) << c.exit;
        (menu.*c.op)();
        EXPECT_FALSE(shown("/Canvas/Privacy")) << c.exit;
        EXPECT_TRUE(shown("/Effects")) << c.exit;
        // The two exits that do not accept leave the key absent altogether, not stored as 0.
        EXPECT_EQ(engine.prefs().hasKey(keys::kPrivacy), c.accepts) << c.exit;
        EXPECT_EQ(urlsOpened(page), c.opensPage ? 1 : 0) << c.exit;

        holdBack(true);
        EXPECT_TRUE(shown("/Canvas/Exit")) << c.exit;
        EXPECT_TRUE(menu.exitPromptOpen()) << c.exit;
        // The key still held when the prompt is closed opens it again on the next frame.
        menu.ExitNo();
        EXPECT_FALSE(shown("/Canvas/Exit")) << c.exit;
        step();
        EXPECT_TRUE(shown("/Canvas/Exit")) << c.exit;
        holdBack(false);
        // With the key released first, the same call now closes the prompt for good.
        menu.ExitNo();
        step();
        EXPECT_FALSE(shown("/Canvas/Exit")) << c.exit;

        // Reopening the panel from the menu disarms the key again.
        menu.mainToPrivacyNext();
        // Reopening the privacy panel must block the key although an exit had enabled it a moment
        // ago.
        holdBack(true);
        EXPECT_FALSE(shown("/Canvas/Exit")) << c.exit;
        holdBack(false);
        menu.PolicyAccept();
    }
}

TEST_F(MainMenuTest, AcceptedPolicyKeepsThePanelDownAndExitYesQuits) {
    engine.prefs().setInt(keys::kPrivacy, 1);
    MainMenuController& menu = startMenu();
    EXPECT_FALSE(shown("/Canvas/Privacy"));
    EXPECT_FALSE(shown("/Effects"));  // the consent panel of the first start hides it
    // Answering the consent panel brings the effects back, since the accepted policy leaves no
    // other panel up.
    component<Experience>("/Consent").I_Agree();
    EXPECT_TRUE(shown("/Effects"));
    pressKey("Escape");
    EXPECT_TRUE(shown("/Canvas/Exit"));
    menu.ExitYes();
    EXPECT_EQ(count("quit"), 1);
    EXPECT_TRUE(engine.app().quitRequested());
}

TEST_F(MainMenuTest, MusicSwitchedOffStaysOffOnTheNextVisit) {
    engine.prefs().setInt(keys::kPrivacy, 1);
    startMenu();
    component<Toggle>("/Canvas/Home/Music").setIsOn(false);  // as a click would, through the binding
    EXPECT_EQ(engine.prefs().getInt(keys::kMusic), 0);
    EXPECT_FALSE(component<AudioSource>("/Audio/Bgm").isPlaying());

    events.clear();
    startMenu();
    EXPECT_EQ(engine.prefs().getInt(keys::kMusic), 0);
    EXPECT_FALSE(component<Toggle>("/Canvas/Home/Music").isOn);
    // The source gets a single "stop" and no "play", so the music is not heard even briefly on the
    // second visit.
    EXPECT_EQ(audioActions("/Audio/Bgm"), (std::vector<std::string>{"stop"}));
    // The switch is set to off from the stored value during the start, and that must not write
    // "Music" back through the binding.
    EXPECT_TRUE(prefKeysWritten().empty());
}

TEST_F(MainMenuTest, PlayLoadsTheTutorialOrTheLevelAfterTwoSecondsOfLoading) {
    // A stored 0 leads to the tutorial and 1 to the level. With 2 neither is loaded and the
    // loading screen stays down, which the null scene name marks.
    const std::pair<int, const char*> cases[] = {{0, "Tutorial"}, {1, "GamePlay"}, {2, nullptr}};
    for (auto [tutorial, scene] : cases) {
        engine.prefs().setInt(keys::kTutorial, tutorial);
        startMenu();
        // Loading the menu is itself a scene load, so the events are cleared before the ones under
        // test are recorded.
        events.clear();
        MainMenuController::instance->levelsToGamePlay();
        EXPECT_EQ(shown("/Canvas/Loading"), scene != nullptr) << tutorial;
        // The effects go off and the play sound is heard in all three cases, even when no scene
        // follows.
        EXPECT_FALSE(shown("/Effects")) << tutorial;
        EXPECT_EQ(audioActions("/Audio/Play"), (std::vector<std::string>{"play"})) << tutorial;
        frames(118);  // 1.97 s
        EXPECT_TRUE(scenesLoaded().empty()) << tutorial;
        // 118 + 4 = 122 frames are about 2.03 s, so the load has to fall in the short span just
        // around two seconds.
        frames(4);
        if (scene)
            EXPECT_EQ(scenesLoaded(), (std::vector<std::string>{scene})) << tutorial;
        else
            EXPECT_TRUE(scenesLoaded().empty()) << tutorial;
    }
}

TEST_F(MainMenuTest, ASecondControllerRemovesItsObject) {
    startMenu();
    MainMenuController* first = MainMenuController::instance;
    // The second controller is added while the first is live. One step later its whole object must
    // be gone, not just the component, and `instance` must still point to the first.
    SceneObject& extra = engine.world().createObject("Extra");
    extra.addComponent<MainMenuController>();
    step();
    EXPECT_EQ(MainMenuController::instance, first);
    EXPECT_EQ(engine.world().findByPath("/Extra"), nullptr);
}

TEST_F(MainMenuTest, ConsentPanelShowsOncePerRunAndNeverOnceStored) {
    engine.prefs().setInt(keys::kPrivacy, 1);
    startMenu();
    EXPECT_TRUE(shown("/Canvas/Consent"));
    Experience& consent = component<Experience>("/Consent");
    // Reading the policy opens the page but leaves the question standing; only an answer closes
    // the panel.
    consent.LearnHow();
    EXPECT_TRUE(shown("/Canvas/Consent"));
    EXPECT_EQ(urlsOpened(FrontendLinks{}.privacyPolicyUrl), 1);
    consent.Not_Agree();
    EXPECT_FALSE(shown("/Canvas/Consent"));
    EXPECT_TRUE(shown("/Effects"));

    // A cleared store in the same run: still not shown until the process restarts.
    engine.prefs().clearAll();
    startMenu();
    EXPECT_FALSE(shown("/Canvas/Consent"));
    // The panel that was held back must not store an answer either, or it would not appear after a
    // restart.
    EXPECT_FALSE(engine.prefs().hasKey(keys::kConsent));
    // The flag is static, so it outlives both the scene and the cleared preferences. Setting it to
    // false has the effect of a new process, and the panel shows again.
    Experience::IsOnce = false;
    startMenu();
    EXPECT_TRUE(shown("/Canvas/Consent"));
}

TEST_F(MainMenuTest, LinksComeFromTheSettingsFileOrFallBackToDefaults) {
    const FrontendLinks defaults;
    const std::string storePage = "https://apps.quillmarsh.com/store/apps/details?id=com.quillmarsh.velmora";
    EXPECT_EQ(defaults.storePageUrl(), storePage);

    // Missing file: the defaults, with a warning.
    startMenu();
    MainMenuController::instance->RateUs();
    EXPECT_EQ(urlsOpened(storePage), 1);
    EXPECT_EQ(logCount("config/links.json"), 1);

    // Values of the file; a trailing slash on the host is dropped.
    writeAsset("config/links.json", R"({"privacyPolicyUrl": "https://example.org/p.html", "storeHost": "https://example.org/"})");
    // The file was written after the menu had started, yet its values apply here: the links are
    // read when a page is opened, not once at the start.
    MainMenuController::instance->RateUs();
    MainMenuController::instance->OpenPrivacyUrl();
    // The path brings its own slash, so keeping the one at the end of the host would give two in a
    // row.
    EXPECT_EQ(urlsOpened("https://example.org/store/apps/details?id=com.quillmarsh.velmora"), 1);
    EXPECT_EQ(urlsOpened("https://example.org/p.html"), 1);

    // A bad value or a broken file keeps the defaults and says why.
    const std::pair<const char*, const char*> bad[] = {
        {R"({"privacyPolicyUrl": "file:///etc/passwd"})", "/privacyPolicyUrl: expected an http or https address"},
        {R"({"privacyPolicyUrl": 7})", "/privacyPolicyUrl: expected an http or https address"},
        {R"({"privacyPolicyURL": "https://x.org"})", "/privacyPolicyURL: unknown setting"},
        {R"([1, 2])", "config/links.json: /: expected an object"},
        {R"({"privacyPolicyUrl": )", "not valid JSON"},
    };
    for (auto [text, message] : bad) {
        writeAsset("config/links.json", text);
        // The first two cases expect the same message, and the log is not cleared between them, so
        // only the increase by one shows that this case was reported.
        const int before = logCount(message);
        EXPECT_EQ(FrontendLinks::load(engine).privacyPolicyUrl, defaults.privacyPolicyUrl) << text;
        EXPECT_EQ(logCount(message), before + 1) << text;
    }
}
