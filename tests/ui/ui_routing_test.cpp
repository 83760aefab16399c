// Hit testing from the top: which element a pointer reaches when elements overlap, are covered,
// let pointers through, are inactive or sit on canvases of different sort orders; and the hook
// for 3D objects picked outside the UI.
#include "ui_test_support.h"

#include <functional>

namespace velmora::test {
namespace {

class UiRoutingTest : public UiTest {};

TEST_F(UiRoutingTest, LaterSiblingsAndChildrenAreOnTop) {
    button("A", nullptr, {0, 0});
    button("B", nullptr, {100, 0});  // overlaps A's right half, drawn after it
    tap(Vec2(400, 640));            // in both
    tap(Vec2(270, 640));            // only in A
    EXPECT_EQ(counter->calls, (std::vector<std::string>{"B", "A"}));

    // An icon and a label inside a button: the icon catches the pointer, the label lets it
    // through, and either way the button above them receives it.
    counter->calls.clear();
    Button& c = button("C", nullptr, {0, -400});
    panel("Icon", &c.object(), {-50, 0}, {40, 40});
    SceneObject& label = box("Label", &c.object(), {0, 0}, {200, 100});
    label.addComponent<Text>()->text = "Play";
    tap(at(*c.object().find("Icon")));
    tap(at(label));
    EXPECT_EQ(counter->calls, (std::vector<std::string>{"C", "C"}));
}

TEST_F(UiRoutingTest, CoveringPanelSwallowsUnlessItLetsPointersThrough) {
    struct Case {
        const char* what;
        std::function<void(SceneObject& cover)> setup;
        bool reachesButton;
    };
    const Case cases[] = {
        {"plain image on top", [](SceneObject&) {}, false},
        {"image not a raycast target", [](SceneObject& c) { c.getComponent<Image>()->raycastTarget = false; }, true},
        {"group not blocking raycasts", [](SceneObject& c) { c.addComponent<CanvasGroup>()->blocksRaycasts = false; }, true},
        {"group blocking, invisible", [](SceneObject& c) { c.addComponent<CanvasGroup>()->alpha = 0; }, false},
        {"cover inactive", [](SceneObject& c) { c.setActive(false); }, true},
        {"image component disabled", [](SceneObject& c) { c.getComponent<Image>()->setEnabled(false); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Button& b = button("Play", nullptr, {0, 0});
        SceneObject& cover = panel("Cover", nullptr, {0, 0}, {720, 1280});
        c.setup(cover);
        counter->calls.clear();
        tap(at(b.object()));
        EXPECT_EQ(counter->calls.size(), c.reachesButton ? 1u : 0u);
        EXPECT_EQ(isPointerOverUI(*canvasObj, at(b.object())), c.reachesButton);
        e->world().destroy(b.object());
        e->world().destroy(cover);
        frame();
    }
}

TEST_F(UiRoutingTest, GroupThatLetsPointersThroughHidesItsWholeSubtree) {
    button("Below", nullptr, {0, 0});
    SceneObject& overlay = box("Overlay", nullptr, {0, 0}, {720, 1280});
    overlay.addComponent<CanvasGroup>()->blocksRaycasts = false;
    button("Inside", &overlay, {0, 0});
    tap(Vec2(360, 640));
    EXPECT_EQ(counter->calls, (std::vector<std::string>{"Below"}));
}

TEST_F(UiRoutingTest, NonInteractableControlBlocksWithoutReceiving) {
    button("Below", nullptr, {0, 0});
    Button& top = button("Top", nullptr, {0, 0});
    top.interactable = false;
    tap(Vec2(360, 640));
    EXPECT_TRUE(counter->calls.empty());
    EXPECT_TRUE(isPointerOverUI(*canvasObj, Vec2(360, 640)));
    EXPECT_FALSE(isPointerOverUI(*canvasObj, Vec2(20, 20)));
}

TEST_F(UiRoutingTest, HigherSortOrderCanvasIsOnTop) {
    // The popup canvas is created first but sorts above the main one.
    SceneObject& popupObj = e->world().createObject("Popup");
    popupObj.addComponent<Canvas>()->sortOrder = 10;
    button("Ok", &popupObj, {0, 0});
    button("Play", nullptr, {0, 0});
    tap(Vec2(360, 640));
    popupObj.getComponent<Canvas>()->setEnabled(false);
    tap(Vec2(360, 640));
    popupObj.getComponent<Canvas>()->setEnabled(true);
    popupObj.getComponent<Canvas>()->sortOrder = -1;
    tap(Vec2(360, 640));
    EXPECT_EQ(counter->calls, (std::vector<std::string>{"Ok", "Play", "Play"}));
}

TEST_F(UiRoutingTest, ScenePickerReachesTriggersOnWorldObjectsOnlyWhereNoUiIs) {
    SceneObject& crate = e->world().createObject("Crate");
    SceneObject& mesh = e->world().createObject("Mesh", &crate);
    auto* trigger = crate.addComponent<EventTrigger>();
    bind(trigger->pointerDown, "Named", std::string("down"));
    bind(trigger->pointerUp, "Named", std::string("up"));
    bind(trigger->pointerClick, "Named", std::string("click"));
    // The picker hits the crate's child collider anywhere in the top half of the screen.
    e->system<UiSystem>()->setScenePicker([&](const Vec2& p) { return p.y > 640 ? &mesh : nullptr; });

    tap(Vec2(100, 1000));
    EXPECT_EQ(counter->calls, (std::vector<std::string>{"down", "up", "click"}));

    counter->calls.clear();
    panel("Hud", nullptr, {0, 360}, {720, 200});  // covers y 900..1100
    tap(Vec2(100, 1000));
    tap(Vec2(100, 300));  // the picker finds nothing there
    EXPECT_TRUE(counter->calls.empty());
}

}  // namespace
}  // namespace velmora::test
