// Canvas groups over whole subtrees (interactable, alpha), and what the renderer is handed:
// draw order, final colours, sizes in screen pixels.
#include "ui_test_support.h"

namespace velmora::test {
namespace {

class UiCanvasGroupTest : public UiTest {};

// Menu carries the group and the controls sit two levels down under Inner, so the flag has to
// reach past a child that has no group of its own.
TEST_F(UiCanvasGroupTest, NonInteractableGroupDisablesEveryControlBelowIt) {
    SceneObject& menu = box("Menu", nullptr, {0, 0}, {720, 1280}, {0, 0}, {1, 1});
    auto* group = menu.addComponent<CanvasGroup>();
    SceneObject& inner = box("Inner", &menu, {0, 0}, {720, 1280});
    Button& b = button("Play", &inner, {0, 0});
    b.disabledColor = {1, 1, 1, 0.5f};
    SceneObject& toggleObj = panel("Sound", &inner, {0, 300}, {100, 100});
    // The four kinds are held as plain Component pointers because isInteractableControl is asked
    // the same question of each one.
    Component* controls[] = {&b, toggleObj.addComponent<Toggle>(), panel("Vol", &inner, {0, -300}, {400, 40}).addComponent<Slider>(),
                             panel("Pad", &inner, {0, 500}, {100, 100}).addComponent<EventTrigger>()};

    group->interactable = false;
    for (Component* c : controls) EXPECT_FALSE(isInteractableControl(*c)) << c->object().name();
    tap(b.object());
    EXPECT_TRUE(counter->calls.empty());
    // The group's flag alone gives the button its disabled tint; its own interactable field is not
    // touched here.
    expectColor(drawn(b.object()).color, {1, 1, 1, 0.5f});

    // A disabled group component has no effect; an interactable group does not override a
    // non-interactable one above it.
    group->setEnabled(false);
    // The group's interactable is still false at this point, so only the disabled component can
    // explain the change.
    for (Component* c : controls) EXPECT_TRUE(isInteractableControl(*c)) << c->object().name();
    group->setEnabled(true);
    inner.addComponent<CanvasGroup>()->interactable = true;
    EXPECT_FALSE(isInteractableControl(b));
    // Both groups now allow input. The single "Play" that follows also shows that the earlier tap
    // was dropped, not kept for later.
    group->interactable = true;
    tap(b.object());
    EXPECT_EQ(counter->calls, (std::vector<std::string>{"Play"}));

    // Not controls, or not live: never interactable.
    EXPECT_FALSE(isInteractableControl(*b.getComponent<Image>()));
    // The groups above allow input by now, so the inactive object alone makes the answer false.
    b.object().setActive(false);
    EXPECT_FALSE(isInteractableControl(b));
}

TEST_F(UiCanvasGroupTest, AlphaMultipliesDownTheTree) {
    SceneObject& outer = box("Outer", nullptr, {0, 0}, {400, 400});
    auto* outerGroup = outer.addComponent<CanvasGroup>();
    outerGroup->alpha = 0.5f;
    SceneObject& inner = box("Inner", &outer, {0, 0}, {200, 200});
    inner.addComponent<CanvasGroup>()->alpha = 0.5f;
    SceneObject& img = panel("Img", &inner, {0, 0}, {50, 50});
    img.getComponent<Image>()->color = {1, 0, 0, 0.8f};
    // Image alpha times both groups: 0.8 * 0.5 * 0.5 = 0.2. The red channel stays at 1 because
    // groups scale alpha only.
    expectColor(drawn(img).color, {1, 0, 0, 0.2f});

    // Animations drive the group's alpha through its colour; at zero nothing is drawn.
    ColorTarget& animated = *outerGroup;
    // With the outer factor at 0 the product is 0 whatever Inner and the image hold, and the
    // element is left out of the list instead of being passed on invisible.
    animated.setAnimatedColor({0.3f, 0.3f, 0.3f, 0});
    EXPECT_TRUE(drawOrder().empty());
}

TEST_F(UiCanvasGroupTest, RendererGetsElementsBackToFrontInScreenPixels) {
    // 1080/720 and 1920/1280 are both 1.5, so matching by width or by height gives the same scale.
    e->setScreenSize(1080, 1920);  // canvas scale 1.5
    SceneObject& overlayObj = e->world().createObject("Overlay");
    overlayObj.addComponent<Canvas>()->sortOrder = 5;
    panel("Toast", &overlayObj, {0, 0}, {100, 100});

    canvasObj->addComponent<Image>();  // full-screen background
    SceneObject& card = panel("Card", nullptr, {0, 0}, {400, 300});
    card.getComponent<Image>()->cornerRadius = 20;
    card.getComponent<Image>()->sprite = "textures/card.png";
    SceneObject& title = box("Title", &card, {0, 100}, {400, 60});
    auto* text = title.addComponent<Text>();
    text->text = "Level 3";
    text->fontSize = 40;
    text->alignment = TextAlignment::UpperLeft;
    panel("Hidden", &card, {0, 0}, {10, 10}).setActive(false);
    panel("Last", nullptr, {0, 0}, {10, 10});

    // A parent comes before its children and siblings keep their creation order. Toast was created
    // before Card yet comes last, with its canvas at sort order 5. Hidden is inactive and Overlay
    // has nothing to draw, so neither is listed.
    EXPECT_EQ(drawOrder(), (std::vector<std::string>{"Canvas", "Card", "Title", "Last", "Toast"}));
    const UiDrawItem cardItem = drawn(card);
    EXPECT_EQ(cardItem.kind, UiDrawItem::Kind::Image);
    // Canvas units times 1.5: width 400 becomes 600, corner radius 20 becomes 30, and the title's
    // font size 40 becomes 60.
    EXPECT_FLOAT_EQ(cardItem.rect.size().x, 600);
    EXPECT_FLOAT_EQ(cardItem.cornerRadius, 30);
    EXPECT_EQ(cardItem.sprite, "textures/card.png");
    const UiDrawItem titleItem = drawn(title);
    EXPECT_EQ(titleItem.kind, UiDrawItem::Kind::Text);
    EXPECT_EQ(titleItem.text, "Level 3");
    EXPECT_FLOAT_EQ(titleItem.fontSize, 60);
    EXPECT_EQ(titleItem.alignment, TextAlignment::UpperLeft);
    EXPECT_EQ(drawn(*overlayObj.find("Toast")).canvasSortOrder, 5);
}

}  // namespace
}  // namespace velmora::test
