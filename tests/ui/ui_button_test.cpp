// Press, release and click: a click needs the release over the pressed control, the release
// goes to the pressed control wherever the pointer is, buttons show their state to the
// renderer, and several touches are tracked apart.
#include "ui_test_support.h"

namespace velmora::test {
namespace {

class UiButtonTest : public UiTest {};

TEST_F(UiButtonTest, ClickNeedsTheReleaseOverThePressedButton) {
    Button& a = button("A", nullptr, {0, 0});
    button("B", nullptr, {0, 300});
    const Vec2 onA = at(a.object()), onB(360, 940), away(20, 20);

    // Pressed, dragged off, released elsewhere: no click.
    e->input().pointerDown(onA);
    e->input().pointerMove(away);
    e->input().pointerUp();
    frame();
    // Pressed, dragged off and back: a click.
    e->input().pointerDown(onA);
    frame();
    e->input().pointerMove(away);
    frame();
    e->input().pointerMove(onA);
    e->input().pointerUp();
    frame();
    // Pressed on A, released over B: neither.
    e->input().pointerDown(onA);
    e->input().pointerMove(onB);
    e->input().pointerUp();
    frame();
    // Pressed on nothing, released over A: nothing.
    e->input().pointerDown(away);
    e->input().pointerMove(onA);
    e->input().pointerUp();
    frame();
    EXPECT_EQ(counter->calls, (std::vector<std::string>{"A"}));
}

TEST_F(UiButtonTest, ReleaseGoesToThePressedElementWhereverThePointerIs) {
    SceneObject& pad = panel("Pad", nullptr, {0, 0}, {200, 200});
    auto* trigger = pad.addComponent<EventTrigger>();
    bind(trigger->pointerDown, "Named", std::string("down"));
    bind(trigger->drag, "Named", std::string("drag"));
    bind(trigger->pointerUp, "Named", std::string("up"));
    bind(trigger->pointerClick, "Named", std::string("click"));
    button("Other", nullptr, {0, 400});

    e->input().pointerDown(at(pad));
    frame();
    EXPECT_EQ(e->system<UiSystem>()->pressedBy(-1), &pad);
    e->input().pointerMove(Vec2(360, 1040));  // over Other
    frame();
    e->input().pointerUp();
    frame();
    EXPECT_EQ(counter->calls, (std::vector<std::string>{"down", "drag", "up"}));
    EXPECT_EQ(e->system<UiSystem>()->pressedBy(-1), nullptr);
}

TEST_F(UiButtonTest, RendererSeesStateTintTimesImageColour) {
    Button& b = button("Play", nullptr, {0, 0});
    b.getComponent<Image>()->color = {1, 0.5f, 1, 1};
    b.pressedColor = {0.5f, 0.5f, 0.5f, 1};
    b.disabledColor = {1, 1, 1, 0.25f};

    expectColor(drawn(b.object()).color, {1, 0.5f, 1, 1});
    e->input().pointerDown(at(b.object()));
    frame();
    expectColor(drawn(b.object()).color, {0.5f, 0.25f, 0.5f, 1});
    e->input().pointerUp();
    frame();
    expectColor(drawn(b.object()).color, {1, 0.5f, 1, 1});
    b.interactable = false;
    expectColor(drawn(b.object()).color, {1, 0.5f, 1, 0.25f});

    // An explicit target image elsewhere is tinted instead of the button's own.
    b.interactable = true;
    SceneObject& icon = panel("Icon", nullptr, {0, 400}, {50, 50});
    b.targetGraphic = icon.getComponent<Image>();
    e->input().pointerDown(at(b.object()));
    frame();
    expectColor(drawn(icon).color, {0.5f, 0.5f, 0.5f, 1});
    expectColor(drawn(b.object()).color, {1, 0.5f, 1, 1});
}

TEST_F(UiButtonTest, PressedButtonThatGoesAwayGetsNoClickAndComesBackUnpressed) {
    Button& b = button("Play", nullptr, {0, 0});
    e->input().pointerDown(at(b.object()));
    frame();
    EXPECT_TRUE(b.isPressed());
    b.object().setActive(false);
    e->input().pointerUp();
    frame();
    b.object().setActive(true);
    EXPECT_FALSE(b.isPressed());

    // Destroyed while held: the release finds nothing and nothing breaks.
    e->input().pointerDown(at(b.object()));
    frame();
    e->world().destroy(b.object());
    frame();
    e->input().pointerUp();
    frame();
    EXPECT_TRUE(counter->calls.empty());
}

TEST_F(UiButtonTest, TouchesAreTrackedApart) {
    Button& a = button("A", nullptr, {-200, 0});
    Button& b = button("B", nullptr, {200, 0});
    e->input().touchDown(0, at(a.object()));
    e->input().touchDown(1, at(b.object()));
    frame();
    EXPECT_TRUE(a.isPressed());
    EXPECT_TRUE(b.isPressed());
    // The second finger lifts first; the first then slides over B and lifts there.
    e->input().touchUp(1);
    frame();
    e->input().touchMove(0, at(b.object()));
    e->input().touchUp(0);
    frame();
    EXPECT_EQ(counter->calls, (std::vector<std::string>{"B"}));
    EXPECT_FALSE(a.isPressed());

    // Both fingers on the same button: it stays pressed until the last lifts; each lift over it
    // is a click of its own.
    e->input().touchDown(0, at(a.object()));
    e->input().touchDown(1, at(a.object()));
    frame();
    e->input().touchUp(0);
    frame();
    EXPECT_TRUE(a.isPressed());
    e->input().touchUp(1);
    frame();
    EXPECT_FALSE(a.isPressed());
    EXPECT_EQ(counter->calls, (std::vector<std::string>{"B", "A", "A"}));
}

}  // namespace
}  // namespace velmora::test
