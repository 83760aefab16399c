// A held control that can no longer be reached (hidden, deactivated, made non-interactable,
// covered, or the application gone to the background) is let go at once: its trigger sees the
// pointer go up, and the finger lifting later changes nothing more.
#include "ui_test_support.h"

#include <functional>

namespace velmora::test {
namespace {

class UiLostPressTest : public UiTest {
protected:
    // A hold-and-release pad like the tape button, inside a HUD group that can be hidden.
    EventTrigger& pad(SceneObject& parent) {
        SceneObject& o = panel("Pad", &parent, {0, -300}, {200, 200});
        auto* t = o.addComponent<EventTrigger>();
        bind(t->pointerDown, "Named", std::string("down"));
        bind(t->pointerUp, "Named", std::string("up"));
        bind(t->pointerClick, "Named", std::string("click"));
        return *t;
    }
};

TEST_F(UiLostPressTest, HeldControlThatCanNoLongerBeReachedGetsItsRelease) {
    struct Case {
        const char* what;
        std::function<void(SceneObject& hud, SceneObject& padObj)> change;
        bool released;
    };
    const Case cases[] = {
        {"its parent hidden", [](SceneObject& hud, SceneObject&) { hud.setActive(false); }, true},
        {"itself deactivated", [](SceneObject&, SceneObject& p) { p.setActive(false); }, true},
        {"a group above made non-interactable",
         [](SceneObject& hud, SceneObject&) { hud.addComponent<CanvasGroup>()->interactable = false; }, true},
        {"covered by a panel opened over it", [this](SceneObject&, SceneObject&) { panel("Pause", nullptr, {0, 0}, {720, 1280}); },
         true},
        {"the application gone to the background", [this](SceneObject&, SceneObject&) { e->app().setPaused(true); }, true},
        {"a panel opened elsewhere (the lift over the pad clicks)",
         [this](SceneObject&, SceneObject&) { panel("Note", nullptr, {0, 400}, {300, 100}); }, false},
        {"moved away from the finger", [](SceneObject&, SceneObject& p) { p.getComponent<RectTransform>()->anchoredPosition = {0, 300}; },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneObject& hud = box("Hud", nullptr, {0, 0}, {720, 1280});
        EventTrigger& t = pad(hud);
        counter->calls.clear();
        const Vec2 finger = at(t.object());
        e->input().pointerDown(finger);
        frame();
        c.change(hud, t.object());
        frame();
        const std::vector<std::string> want = c.released ? std::vector<std::string>{"down", "up"} : std::vector<std::string>{"down"};
        EXPECT_EQ(counter->calls, want);
        EXPECT_EQ(e->system<UiSystem>()->pressedBy(-1) == nullptr, c.released);

        // The finger lifts later: exactly one up in all, and never a click for a lost press.
        e->app().setPaused(false);
        e->input().pointerUp();
        frame();
        frame();
        const bool clicks = e->world().findByPath("/Canvas/Note") != nullptr;
        const std::vector<std::string> afterLift =
            clicks ? std::vector<std::string>{"down", "up", "click"} : std::vector<std::string>{"down", "up"};
        EXPECT_EQ(counter->calls, afterLift);
        for (const char* path : {"/Canvas/Hud", "/Canvas/Pause", "/Canvas/Note"})
            if (SceneObject* o = e->world().findByPath(path)) e->world().destroy(*o);
        frame();
    }
}

TEST_F(UiLostPressTest, InTheBackgroundPointersAreDroppedAndHeldTouchesEndCancelled) {
    SceneObject& hud = box("Hud", nullptr, {0, 0}, {720, 1280});
    EventTrigger& t = pad(hud);
    e->input().touchDown(3, at(t.object()));
    frame();
    e->app().setPaused(true);
    e->input().touchDown(4, at(t.object()));  // given while in the background: dropped
    frame();
    EXPECT_EQ(counter->calls, (std::vector<std::string>{"down", "up"}));
    EXPECT_FALSE(e->input().pointerHeld());
    ASSERT_EQ(e->input().touchCount(), 1);
    EXPECT_EQ(e->input().touch(0).phase, TouchPhase::Canceled);
    frame();
    EXPECT_EQ(e->input().touchCount(), 0);
    e->app().setPaused(false);
    tap(t.object());
    EXPECT_EQ(counter->calls, (std::vector<std::string>{"down", "up", "down", "up", "click"}));
}

}  // namespace
}  // namespace velmora::test
