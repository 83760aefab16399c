// UI built from a scene file: the registered type and field names, references and event
// bindings work end to end, and a bad value is refused with a clear message.
#include "ui_test_support.h"

#include "platform/core/scene_loader.h"

namespace velmora::test {
namespace {

// Feeds scene documents written inline through the loader into the fixture's engine. The good
// document is built, brought to life and then tapped, so its bindings must find the fixture's
// Counter by path and leave their arguments in its lists. The bad document has to fail while it is
// being built, with an error that gives the exact place.
class UiSceneTest : public UiTest {
protected:
    void load(const Json& doc) {
        SceneLoader loader(*e);
        e->world().bringSceneToLife(loader.buildScene("ui.json", doc), e->world().activeScene());
    }
};

TEST_F(UiSceneTest, SceneFileWidgetsCallTheirBindings) {
    // Some values deliberately disagree with the state they lead to: the check mark is inactive
    // although its toggle is on, and the volume of 15 exceeds its maximum of 10. Bindings marked
    // dynamic pass the event's new value, while Play passes its fixed "arg".
    load(Json::parse(R"({"objects": [
      {"name": "Ui", "components": [{"type": "Canvas", "fields": {"sortOrder": 3, "referenceWidth": 720, "referenceHeight": 1280}}],
       "children": [
        {"name": "Play", "components": [
          {"type": "RectTransform", "fields": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
                                               "anchoredPosition": [0, 100], "sizeDelta": [300, 120]}},
          {"type": "Image", "fields": {"color": [0.2, 0.6, 1], "cornerRadius": 24, "sprite": "textures/button.png"}},
          {"type": "Button", "fields": {"pressedColor": [0.5, 0.5, 0.5, 1],
                                        "onClick": [{"target": "/Counter", "type": "Counter", "op": "Named", "arg": "play"}]}}],
         "children": [{"name": "Label", "components": [
           {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
           {"type": "Text", "fields": {"text": "PLAY", "fontSize": 48, "alignment": "MiddleCenter", "bold": true}}]}]},
        {"name": "Music", "components": [
          {"type": "RectTransform", "fields": {"anchoredPosition": [0, 200]}},
          {"type": "Image"},
          {"type": "Toggle", "fields": {"isOn": true, "graphic": "./Check",
                                        "onValueChanged": [{"target": "/Counter", "type": "Counter", "op": "Flag", "dynamic": true}]}}],
         "children": [{"name": "Check", "active": false, "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},
        {"name": "Volume", "components": [
          {"type": "RectTransform", "fields": {"sizeDelta": [400, 40]}},
          {"type": "Image"},
          {"type": "Slider", "fields": {"minValue": 0, "maxValue": 10, "value": 15, "wholeNumbers": true, "handleRect": "./Handle",
                                        "onValueChanged": [{"target": "/Counter", "type": "Counter", "op": "Value", "dynamic": true}]}}],
         "children": [{"name": "Handle", "components": [{"type": "RectTransform"}]}]},
        {"name": "Dim", "components": [{"type": "RectTransform"}, {"type": "CanvasGroup", "fields": {"alpha": 0.5, "interactable": false}},
                                       {"type": "EventTrigger", "fields": {"pointerClick": []}}]}
      ]}]})"));

    SceneObject& play = *e->world().findByPath("/Ui/Play");
    SceneObject& music = *e->world().findByPath("/Ui/Music");
    auto* slider = e->world().findByPath("/Ui/Volume")->getComponent<Slider>();
    // The state from the file is applied when the widgets come alive.
    EXPECT_TRUE(e->world().findByPath("/Ui/Music/Check")->activeSelf());
    // 15 is clamped to 10, which puts the handle at (10 - 0) / (10 - 0) = 1, the right end of the
    // track.
    EXPECT_FLOAT_EQ(slider->value, 10);
    EXPECT_FLOAT_EQ(slider->handleRect->anchorMin.x, 1);
    // Play is anchored to the bottom centre by its own bottom edge: x = 0.5 * 720 = 360 and y =
    // 100 + 120 / 2 = 160.
    EXPECT_EQ(at(play), Vec2(360, 160));

    tap(play);
    tap(music);
    tap(Vec2(160, 640));  // the left end of the volume track
    EXPECT_EQ(counter->calls, (std::vector<std::string>{"play"}));
    // A single entry here and in values also shows that loading fired no event, neither for the
    // toggle starting on nor for the slider being clamped.
    EXPECT_EQ(counter->flags, (std::vector<bool>{false}));
    EXPECT_EQ(counter->values, (std::vector<float>{0}));
    EXPECT_TRUE(e->world().findByPath("/Ui/Play")->getComponent<Button>()->onClick.calls("Counter", "Named"));
}

TEST_F(UiSceneTest, BadValuesAreRefusedWithTheirPlace) {
    const Json bad = Json::parse(R"({"objects": [{"name": "Ui", "components": [{"type": "Canvas"}], "children": [
      {"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text", "fields": {"alignment": "Middle"}}]}]}]})");
    try {
        // The scene is never brought to life, so the refusal must come from the build step. If
        // nothing is thrown, FAIL ends the test at once.
        SceneLoader(*e).buildScene("ui.json", bad);
        FAIL() << "accepted an unknown alignment";
    } catch (const SceneError& err) {
        // Indices in the pointer count from zero: components/1 is the Text, after the
        // RectTransform.
        EXPECT_EQ(err.pointer, "/objects/0/children/0/components/1/fields/alignment");
        EXPECT_NE(err.reason.find("TextAlignment"), std::string::npos) << err.reason;
    }
}

}  // namespace
}  // namespace velmora::test
