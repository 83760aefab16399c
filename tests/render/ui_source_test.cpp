// The UI module's elements reach the renderer as draw commands: in draw order, with their
// screen rects, colours, sprites, corner radii, text settings and alignment carried over, and a
// drop shadow only under rounded button backgrounds.
#include <gtest/gtest.h>

#include "platform/core/scene_loader.h"
#include "platform/render/ui_module_source.h"
#include "platform/ui/ui_module.h"
#include "platform/core/engine.h"

using namespace velmora;

TEST(UiModuleSource, CarriesEveryVisibleElementOver) {
    TypeRegistry registry;
    registerUiTypes(registry);
    Engine e(registry, EngineSettings{.screenWidth = 360, .screenHeight = 640});
    installUi(e);
    const Json doc = Json::parse(R"({"objects": [
      {"name": "Ui", "components": [{"type": "Canvas"}], "children": [
        {"name": "Play", "components": [
          {"type": "RectTransform", "fields": {"anchoredPosition": [0, 0], "sizeDelta": [300, 120]}},
          {"type": "Image", "fields": {"color": [1, 0.5, 0.2, 1], "cornerRadius": 24, "sprite": "textures/button.png"}},
          {"type": "Button"}],
         "children": [{"name": "Label", "components": [
           {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
           {"type": "Text", "fields": {"text": "PLAY", "fontSize": 48, "alignment": "UpperRight", "bold": true}}]}]},
        {"name": "Panel", "components": [{"type": "RectTransform"}, {"type": "Image", "fields": {"cornerRadius": 10}}]},
        {"name": "Hidden", "active": false, "components": [{"type": "RectTransform"}, {"type": "Image"}]}
      ]}]})");
    SceneLoader loader(e);
    e.world().bringSceneToLife(loader.buildScene("ui.json", doc), e.world().activeScene());
    e.frame(0.02);

    std::vector<UiDrawCommand> out;
    appendUiModuleCommands(e, out);
    ASSERT_EQ(out.size(), 3u);

    const UiDrawCommand& play = out[0];
    EXPECT_EQ(play.kind, UiDrawKind::Rect);
    EXPECT_EQ(play.sprite, "textures/button.png");
    EXPECT_EQ(play.color, (Color{1, 0.5f, 0.2f, 1}));
    // The canvas scales 720x1280 reference pixels to the 360x640 screen.
    EXPECT_FLOAT_EQ(play.cornerRadius, 12);
    EXPECT_EQ(play.min, Vec2(105, 290));
    EXPECT_EQ(play.max, Vec2(255, 350));
    EXPECT_GT(play.shadowOpacity, 0);

    const UiDrawCommand& label = out[1];
    EXPECT_EQ(label.kind, UiDrawKind::Text);
    EXPECT_EQ(label.text, "PLAY");
    EXPECT_FLOAT_EQ(label.fontSize, 24);
    EXPECT_TRUE(label.bold);
    EXPECT_EQ(label.align, UiTextAlign::TopRight);
    EXPECT_EQ(label.min, play.min);

    EXPECT_EQ(out[2].kind, UiDrawKind::Rect);
    EXPECT_EQ(out[2].shadowOpacity, 0);  // not a button
}
