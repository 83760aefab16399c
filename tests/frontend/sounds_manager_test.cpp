// The sound control: sliders feeding the mixer and the store, the levels restored on start, one
// manager kept across loads while a later copy removes itself, the settings panel reached from
// another scene, and the sources each place plays, stops and pauses.
#include "frontend/sounds_manager.h"
#include "frontend/sounds_manager_link.h"
#include "frontend_fixture.h"
#include "level/save_keys.h"
#include "platform/audio/audio_mixer.h"
#include "platform/ui/slider.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// The tests build a scene from JSON, load it, step a frame so that the start hook runs, and then
// drive the manager through its methods, its slider bindings or the link. Results are read back
// from the mixer, the stored preferences, the event list and the log. SoundsManager::instance
// outlives a scene load, so a test that needs a fresh manager has to destroy the world first. The
// names in this list serve both as object names and as SoundsManager field names, so the two must
// stay the same.
const char* kSourceNames[] = {"MainMenuSounds", "MainMenuMusic", "GamePlayMusic", "LevelSelectionMusic", "StoreMusic",
                              "ButtonSound", "Pause_DS", "LevelComplete_DS", "LevelFail_DS", "PickupSound"};

// A scene with a sound manager (sliders -80..0 dB bound to it, its panel and ten sources under
// its own object) and a settings button that reaches it through a link.
std::string soundScene(const std::string& marker) {
    Json sources = Json::array();
    // References are absolute paths, so renaming "Sounds", "Audio", "Canvas" or "Settings" in the
    // tree below means changing these strings and the paths in the tests as well.
    Json fields = {{"Settings", "/Sounds/Canvas/Settings"},
                   {"SoundsSlider", "/Sounds/Canvas/Settings/SoundSlider"},
                   {"MusicSlider", "/Sounds/Canvas/Settings/MusicSlider"},
                   {"Audio_Mixer", "audio/Main.mixer.json"}};
    for (const char* n : kSourceNames) {
        sources.push_back({{"name", n}, {"components", {{{"type", "AudioSource"}, {"fields", {{"clip", "builtin:click"}, {"loop", true}}}}}}});
        // One name makes the object and fills the field: "StoreMusic" becomes an object under
        // Audio, and the field StoreMusic gets "/Sounds/Audio/StoreMusic".
        fields[n] = std::string("/Sounds/Audio/") + n;
    }
    // A dynamic binding passes the slider's new value to the op, so setValue(-20) on SoundSlider
    // ends in SetSoundsLevel(-20). The range matters too: it is what stored levels are clamped to
    // on start.
    auto slider = [](const char* name, const char* op) {
        return Json{{"name", name},
                    {"components",
                     {{{"type", "Slider"},
                       {"fields",
                        {{"minValue", -80},
                         {"maxValue", 0},
                         {"value", 0},
                         {"onValueChanged", {{{"target", "/Sounds"}, {"type", "SoundsManager"}, {"op", op}, {"dynamic", true}}}}}}}}}};
    };
    // The settings panel starts inactive with both sliders beneath it, so the manager has to
    // restore levels into sliders that are not shown yet. It also gives the tests a way to tell a
    // fresh panel from one that was opened.
    Json manager = {{"name", "Sounds"},
                    {"components", {{{"type", "SoundsManager"}, {"fields", fields}}}},
                    {"children",
                     {{{"name", "Audio"}, {"children", sources}},
                      {{"name", "Canvas"},
                       {"components", {{{"type", "Canvas"}}}},
                       {"children",
                        {{{"name", "Settings"},
                          {"active", false},
                          {"children", {slider("SoundSlider", "SetSoundsLevel"), slider("MusicSlider", "SetMusicLevel")}}}}}}}}};
    // The link is given no reference to a manager, so the same button works whether the manager
    // came with its own scene or was kept from an earlier one.
    Json link = {{"name", "SettingsButton"}, {"components", {{{"type", "SoundsManagerLink"}}}}};
    return Json{{"objects", {{{"name", marker}}, manager, link}}}.dump();
}

class SoundsManagerTest : public FrontendTest {
protected:
    // After a second load the result is the manager kept from the first, not the copy in the new
    // scene. The reference stays good across loads, but not past destroyEverything().
    SoundsManager& start(const char* scene = "MainMenu") {
        loadScene(scene, soundScene(std::string("In") + scene));
        step();
        return *SoundsManager::instance;
    }
    float mixer(const char* parameter) {
        // The start value 1 lies outside the sliders' -80 to 0, so a failed read cannot pass for
        // an expected level.
        float v = 1;
        EXPECT_TRUE(SoundsManager::instance->Audio_Mixer->getFloat(parameter, &v));
        return v;
    }
    Slider& slider(const char* name) { return component<Slider>(std::string("/Sounds/Canvas/Settings/") + name); }
};

}  // namespace

TEST_F(SoundsManagerTest, SlidersSetTheMixerAndStoreTheSliderValue) {
    start();
    slider("SoundSlider").setValue(-20);  // as a drag does, through the binding
    slider("MusicSlider").setValue(-35.5f);
    EXPECT_FLOAT_EQ(mixer("BG_Sound"), -20);
    EXPECT_FLOAT_EQ(mixer("Music"), -35.5f);
    EXPECT_FLOAT_EQ(engine.prefs().getFloat(keys::kSoundLevel), -20);
    EXPECT_FLOAT_EQ(engine.prefs().getFloat(keys::kMusicLevel), -35.5f);

    // Called with a value other than the slider's: the mixer gets the argument, the store the slider.
    SoundsManager::instance->SetSoundsLevel(-50);
    SoundsManager::instance->SetMusicLevel(-60);
    EXPECT_FLOAT_EQ(mixer("BG_Sound"), -50);
    EXPECT_FLOAT_EQ(mixer("Music"), -60);
    EXPECT_FLOAT_EQ(engine.prefs().getFloat(keys::kSoundLevel), -20);
    EXPECT_FLOAT_EQ(engine.prefs().getFloat(keys::kMusicLevel), -35.5f);
}

TEST_F(SoundsManagerTest, StoredLevelsAreRestoredOnStartClampedToTheSliders) {
    struct Case {
        // Tells a missing key from a stored 0, which would otherwise look alike in the table.
        bool stored;
        float sound, music;            // stored values
        float soundShown, musicShown;  // slider and mixer after start
    };
    // In the last row both values are out of range on opposite sides: -100 rises to the minimum
    // -80, and 5 drops to the maximum 0.
    const Case cases[] = {
        {false, 0, 0, 0, 0},  // a new player: full volume
        {true, -20, -35, -20, -35},
        {true, -100, 5, -80, 0},
    };
    for (const Case& c : cases) {
        engine.prefs().clearAll();
        if (c.stored) {
            engine.prefs().setFloat(keys::kSoundLevel, c.sound);
            engine.prefs().setFloat(keys::kMusicLevel, c.music);
        }
        // Without this the manager of the previous row would survive the load, the new copy would
        // remove itself, and the sliders would still show the previous row's levels.
        engine.world().destroyEverything();  // a new run: the kept manager goes too
        events.clear();
        start();
        EXPECT_FLOAT_EQ(slider("SoundSlider").value, c.soundShown);
        EXPECT_FLOAT_EQ(slider("MusicSlider").value, c.musicShown);
        EXPECT_FLOAT_EQ(mixer("BG_Sound"), c.soundShown);
        EXPECT_FLOAT_EQ(mixer("Music"), c.musicShown);
        // The level setters write to the store, so a restore that went through the slider bindings
        // would show up here, and a stored -100 would be overwritten with -80.
        EXPECT_TRUE(prefKeysWritten().empty());  // restoring writes nothing back
    }
}

TEST_F(SoundsManagerTest, ASecondManagerDestroysItsOwnObjectAndTheFirstKeepsItsState) {
    SoundsManager& first = start("MainMenu");
    slider("SoundSlider").setValue(-30);
    component<SoundsManagerLink>("/SettingsButton").SettingsPanel();
    EXPECT_TRUE(shown("/Sounds/Canvas/Settings"));

    start("Store");
    EXPECT_EQ(SoundsManager::instance, &first);
    int managers = 0;
    // Counting over the whole world finds a copy that lingers without being the instance, which
    // the pointer check above would miss.
    engine.world().forEachObject([&](SceneObject& o) {
        managers += o.getComponent<SoundsManager>() != nullptr;
        return true;
    });
    EXPECT_EQ(managers, 1);
    EXPECT_FLOAT_EQ(slider("SoundSlider").value, -30);  // the kept manager's own slider
    // A copy could also show -30, restored from the store. The open panel is the firmer proof,
    // since a newly built one is closed.
    EXPECT_TRUE(shown("/Sounds/Canvas/Settings"));
    EXPECT_EQ(engine.world().findByPath("/Sounds")->scene(), &engine.world().keptScene());
    // Only the kept manager listens: one line per load.
    EXPECT_EQ(logCount("Start Function   Store"), 1);

    // The new scene's button reaches the kept panel through the link.
    component<SoundsManagerLink>("/SettingsButton").SettingsPanelOk();
    EXPECT_FALSE(shown("/Sounds/Canvas/Settings"));
    start("LevelSelection");
    EXPECT_EQ(logCount("Start Function   LevelSelection"), 1);
}

TEST_F(SoundsManagerTest, LinkWithoutAManagerOnlyWarns) {
    // No frame is stepped and no manager exists, so both calls must return after logging: two
    // calls, two lines.
    loadScene("Store", R"({"objects": [{"name": "Button", "components": [{"type": "SoundsManagerLink"}]}]})");
    component<SoundsManagerLink>("/Button").SettingsPanel();
    component<SoundsManagerLink>("/Button").Play_Sound(8);
    EXPECT_EQ(logCount("no SoundsManager is alive"), 2);
}

TEST_F(SoundsManagerTest, EachPlacePlaysThenStopsThenPausesItsSources) {
    struct Case {
        SoundsLocation place;
        std::vector<std::pair<std::string, std::string>> actions;  // (source, action) in order
    };
    // Order counts within a row. The last two rows are numbers that stand for no place, and they
    // must touch no source.
    const Case cases[] = {
        {SoundsLocation::MainMenu,
         {{"MainMenuMusic", "play"}, {"MainMenuSounds", "play"}, {"LevelSelectionMusic", "stop"}, {"GamePlayMusic", "stop"}, {"StoreMusic", "stop"}}},
        {SoundsLocation::GamePlayMusic,
         {{"GamePlayMusic", "play"}, {"LevelSelectionMusic", "stop"}, {"MainMenuMusic", "stop"}, {"MainMenuSounds", "stop"}, {"StoreMusic", "stop"}}},
        {SoundsLocation::LevelSelection,
         {{"LevelSelectionMusic", "play"}, {"MainMenuMusic", "stop"}, {"MainMenuSounds", "stop"}, {"GamePlayMusic", "stop"}, {"StoreMusic", "stop"}}},
        {SoundsLocation::Store,
         {{"StoreMusic", "play"}, {"LevelSelectionMusic", "stop"}, {"MainMenuMusic", "stop"}, {"MainMenuSounds", "stop"}, {"GamePlayMusic", "stop"}}},
        {SoundsLocation::Pause, {{"Pause_DS", "play"}, {"GamePlayMusic", "pause"}}},
        {SoundsLocation::LevelComplete, {{"LevelComplete_DS", "play"}, {"GamePlayMusic", "pause"}}},
        {SoundsLocation::LevelFail, {{"LevelFail_DS", "play"}, {"GamePlayMusic", "pause"}}},
        {SoundsLocation::pickup, {{"PickupSound", "play"}, {"GamePlayMusic", "pause"}}},
        {SoundsLocation::ButtonSound, {{"ButtonSound", "play"}}},
        {SoundsLocation::Resume, {{"Pause_DS", "stop"}, {"GamePlayMusic", "play"}}},
        {static_cast<SoundsLocation>(10), {}},
        {static_cast<SoundsLocation>(-1), {}},
    };
    // One manager serves the whole table, so a stop or pause is expected even on a source that is
    // already silent: LevelComplete pauses GamePlayMusic again right after Pause did.
    SoundsManager& sounds = start();
    for (const Case& c : cases) {
        events.clear();
        sounds.Play_Sound(c.place);
        std::vector<std::pair<std::string, std::string>> seen;
        // Keeps the audio events and cuts the common prefix, so "/Sounds/Audio/StoreMusic" is
        // compared as "StoreMusic". A path shorter than the prefix would make substr throw.
        for (auto& e : events)
            if (e["ev"] == "audio") seen.emplace_back(std::string(e["path"]).substr(std::string("/Sounds/Audio/").size()), e["action"]);
        EXPECT_EQ(seen, c.actions) << static_cast<int>(c.place);
    }

    // Through a binding the place is its number.
    events.clear();
    component<SoundsManagerLink>("/SettingsButton").Play_Sound(7);
    // This looks at a single source, so the pause of GamePlayMusic that goes with a pickup does
    // not appear.
    EXPECT_EQ(audioActions("/Sounds/Audio/PickupSound"), (std::vector<std::string>{"play"}));
}
