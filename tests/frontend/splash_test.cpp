// The splash screen and typed text: the letter-by-letter rule, the click per letter, the main
// menu loaded at SceneTime whether or not the typing is done, and the character split.
#include "frontend/splash.h"
#include "frontend/text_typer.h"
#include "frontend/typed_text.h"
#include "frontend_fixture.h"
#include "platform/ui/text.h"

using namespace velmora;
using namespace velmora::test;

namespace {

std::string splashScene(float sceneTime) {
    return R"({"objects": [
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Loading", "components": [{"type": "RectTransform"}, {"type": "Text", "fields": {"text": "scene text"}}]}]},
        {"name": "Splash", "components": [
            {"type": "AudioSource", "fields": {"clip": "builtin:click"}},
            {"type": "Splash", "fields": {"textComp": "/Canvas/Loading", "SceneTime": )" +
           std::to_string(sceneTime) + R"(}}]}]})";
}

class SplashTest : public FrontendTest {
protected:
    std::string typed() { return component<Text>("/Canvas/Loading").text; }
};

}  // namespace

TEST(TypedText, SplitsWholeCharactersAndKeepsStrayBytes) {
    EXPECT_EQ(typedCharacters(Splash::kMessage).size(), 24u);
    EXPECT_EQ(typedCharacters("a\nb"), (std::vector<std::string>{"a", "\n", "b"}));
    EXPECT_EQ(typedCharacters("\xC3\xA9t\xC3\xA9"), (std::vector<std::string>{"\xC3\xA9", "t", "\xC3\xA9"}));
    // A lone continuation byte and a sequence cut short are kept byte by byte.
    EXPECT_EQ(typedCharacters("\x80x\xE2\x82"), (std::vector<std::string>{"\x80", "x", "\xE2", "\x82"}));
    EXPECT_TRUE(typedCharacters("").empty());
}

TEST_F(SplashTest, TypesOneLetterEveryTenthAfterTheLeadInAndClicksEachLetter) {
    engine.time().setTimeScale(0.5f);
    loadScene("Splash", splashScene(5.0f));
    step(0.05);  // the start hook runs in this frame
    const std::string full = Splash::kMessage;
    // Frames of 0.05 s after the start, sampled midway between letters: a 0.2 s lead-in, then
    // one letter every 0.1 s.
    const std::pair<int, size_t> samples[] = {{3, 0}, {5, 1}, {7, 2}, {21, 9}, {49, 23}, {51, 24}, {60, 24}};
    int done = 0;
    for (auto [frame, letters] : samples) {
        frames(frame - done, 0.05);
        done = frame;
        if (letters == 0)
            EXPECT_EQ(typed(), "scene text") << "at frame " << frame;  // untouched until the lead-in ends
        else
            EXPECT_EQ(typed(), full.substr(0, letters)) << "at frame " << frame;
    }
    EXPECT_EQ(typed(), " LOADING\nPLEASE WAIT\n...");
    EXPECT_EQ(engine.time().timeScale(), 1.0f);
    EXPECT_EQ(audioActions("/Splash"), std::vector<std::string>(24, "play"));
}

TEST_F(SplashTest, TypingKeepsWhatElseWroteMeanwhile) {
    loadScene("Splash", splashScene(5.0f));
    frames(10, 0.05);  // 0.45 s after the start: three letters, " LO"
    component<Text>("/Canvas/Loading").text += "*";
    frames(2, 0.05);
    EXPECT_EQ(typed(), " LO*A");
}

TEST_F(SplashTest, LoadsTheMainMenuAtSceneTimeEvenWhenTypingIsCutShort) {
    for (float sceneTime : {1.0f, 3.0f}) {
        events.clear();
        loadScene("Splash", splashScene(sceneTime));
        const int due = static_cast<int>(sceneTime / 0.05f + 0.5f) + 1;  // the start frame, then SceneTime
        frames(due - 1, 0.05);
        EXPECT_EQ(engine.scenes().activeName(), "Splash") << sceneTime;
        frames(2, 0.05);
        EXPECT_EQ(scenesLoaded(), (std::vector<std::string>{"Splash", "MainMenu"})) << sceneTime;
    }
}

TEST_F(SplashTest, TextTyperTypesItsMessageOrOnlyClears) {
    loadScene("Splash", R"({"objects": [
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Hint", "components": [{"type": "Text", "fields": {"text": "old"}},
                {"type": "TextTyper", "fields": {"objective_text": "Hi!", "letterPause": 0.5}}]},
            {"name": "Empty", "components": [{"type": "Text", "fields": {"text": "old"}}, {"type": "TextTyper"}]},
            {"name": "NoText", "components": [{"type": "TextTyper", "fields": {"objective_text": "x"}}]}]}]})");
    step(0.1);
    EXPECT_EQ(component<Text>("/Canvas/Hint").text, "H");  // no lead-in: the first letter on start
    EXPECT_EQ(component<Text>("/Canvas/Empty").text, "");
    frames(7, 0.1);  // 0.7 s: past the second letter (0.5 s), before the third (1 s)
    EXPECT_EQ(component<Text>("/Canvas/Hint").text, "Hi");
    frames(20, 0.1);
    EXPECT_EQ(component<Text>("/Canvas/Hint").text, "Hi!");
    EXPECT_EQ(logCount("TextTyper on /Canvas/NoText: no Text on its object"), 1);
}
