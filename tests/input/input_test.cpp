// Input state per frame: pointer edges, a key tapped for one frame, touches and their phases.
#include <gtest/gtest.h>

#include <functional>

#include "platform/input/input.h"

using namespace velmora;

// Feeds an Input by hand and reads it back, with no window or engine behind it. Fed pointer, touch
// and key events wait until beginFrame(), which turns them into one frame's state: what is held,
// the edges that last a single frame and the event lists. The assertions therefore describe the
// frame last begun, and the order of feeding and beginFrame() is part of each test. Setting or
// clearing an axis and letting go of a named button show at once, without a new frame.
TEST(Input, PointerEdgesLastOneFrameAndTheUpGoesWhereThePointerIs) {
    Input in;
    in.pointerDown({10, 20});
    in.beginFrame();
    EXPECT_TRUE(in.pointerWentDown());
    EXPECT_TRUE(in.pointerHeld());
    EXPECT_EQ(in.pointerPosition(), glm::vec2(10, 20));
    in.pointerMove({30, 20});
    in.beginFrame();
    EXPECT_FALSE(in.pointerWentDown());
    EXPECT_EQ(in.pointerDelta(), glm::vec2(20, 0));
    // The axis is a tenth of the pointer's movement: x went from 10 to 30, and 20 gives 2.0.
    EXPECT_FLOAT_EQ(in.axis("Mouse X"), 2.0f);
    in.pointerUp();
    in.beginFrame();
    EXPECT_TRUE(in.pointerWentUp());
    EXPECT_FALSE(in.pointerHeld());
    ASSERT_EQ(in.pointerEvents().size(), 1u);
    // pointerUp takes no position, so the event carries the place of the last move and not (10,
    // 20), where the press began.
    EXPECT_EQ(in.pointerEvents()[0].position, glm::vec2(30, 20));
    in.beginFrame();
    EXPECT_FALSE(in.pointerWentUp());
    EXPECT_TRUE(in.pointerEvents().empty());
}

TEST(Input, TappedKeyIsDownForOneFrameThenUp) {
    Input in;
    in.keyTap("Escape");
    in.beginFrame();
    EXPECT_TRUE(in.keyWentDown("Escape"));
    EXPECT_TRUE(in.keyHeld("Escape"));
    // Nothing more is fed here: the release comes from the tap itself, one frame after the press.
    in.beginFrame();
    EXPECT_FALSE(in.keyHeld("Escape"));
    EXPECT_TRUE(in.keyWentUp("Escape"));
    in.beginFrame();
    EXPECT_FALSE(in.keyWentUp("Escape"));

    in.keyDown("Right");
    in.beginFrame();
    EXPECT_FLOAT_EQ(in.axis("Horizontal"), 1.0f);
    in.setAxis("Horizontal", -0.5f);  // a set axis wins over the keys
    EXPECT_FLOAT_EQ(in.axis("Horizontal"), -0.5f);
}

TEST(Input, TouchesCarryPhasesAndTheFirstFingerDrivesThePointer) {
    Input in;
    in.touchDown(0, {100, 100});
    in.touchDown(1, {300, 300});
    in.beginFrame();
    // An ASSERT, because the touches are read by index below.
    ASSERT_EQ(in.touchCount(), 2);
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(in.pointerWentDown());
    EXPECT_EQ(in.pointerPosition(), glm::vec2(100, 100));
    in.touchMove(1, {310, 300});
    in.beginFrame();
    // A finger that is fed nothing in a frame stays listed as Stationary.
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(in.touch(1).phase, TouchPhase::Moved);
    EXPECT_EQ(in.touch(1).deltaPosition, glm::vec2(10, 0));
    EXPECT_EQ(in.pointerPosition(), glm::vec2(100, 100));  // the second finger does not move it
    in.touchUp(0);
    in.beginFrame();
    // An ended touch is still listed for the frame it ended in, so that its last phase can be
    // seen. It leaves the list in the next frame, where the count drops from 2 to 1.
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(in.pointerWentUp());
    in.beginFrame();
    EXPECT_EQ(in.touchCount(), 1);
}

TEST(Input, NamedButtonsGoDownOnceAndStayHeld) {
    Input in;
    in.setButton("Jump", true);
    in.beginFrame();
    EXPECT_TRUE(in.buttonWentDown("Jump"));
    in.beginFrame();
    EXPECT_FALSE(in.buttonWentDown("Jump"));
    EXPECT_TRUE(in.buttonHeld("Jump"));
    // No beginFrame() follows, so the release has to show immediately.
    in.setButton("Jump", false);
    EXPECT_FALSE(in.buttonHeld("Jump"));
}

// A press and its release that arrive between two frames still show as held for one frame.
TEST(Input, PressAndReleaseInOneBatchAreHeldForTheFrameTheyWentDown) {
    // One input source, given as functions so that the same two-frame check can run on keys, the
    // pointer and touches.
    struct Case {
        const char* what;
        std::function<void(Input&)> pressAndRelease;
        std::function<bool(const Input&)> held;
        std::function<bool(const Input&)> wentUp;
    };
    // The touch row uses id 2 and still drives the pointer: being the first finger down is what
    // counts, not having id 0.
    const Case cases[] = {
        {"key", [](Input& in) { in.keyDown("Escape"), in.keyUp("Escape"); }, [](const Input& in) { return in.keyHeld("Escape"); },
         [](const Input& in) { return in.keyWentUp("Escape"); }},
        {"pointer", [](Input& in) { in.pointerDown({5, 5}), in.pointerUp(); }, [](const Input& in) { return in.pointerHeld(); },
         [](const Input& in) { return in.pointerWentUp(); }},
        {"touch", [](Input& in) { in.touchDown(2, {5, 5}), in.touchUp(2); }, [](const Input& in) { return in.pointerHeld(); },
         [](const Input& in) { return in.pointerWentUp(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh Input for each source keeps a held key or finger from leaking into the next
        // case.
        Input in;
        c.pressAndRelease(in);
        in.beginFrame();
        EXPECT_TRUE(c.held(in));
        // The release is put off to the next frame. If both were applied at once, code that polls
        // the held state would miss the press entirely.
        EXPECT_FALSE(c.wentUp(in));
        in.beginFrame();
        EXPECT_FALSE(c.held(in));
        EXPECT_TRUE(c.wentUp(in));
    }

    // What was fed after the early release keeps its place behind it.
    Input in;
    // The first frame takes the down at (1, 1) and stops at its release. The second takes that up
    // and then the down at (7, 7). Were the new press to overtake the old release, the pointer
    // would end up let go.
    in.pointerDown({1, 1});
    in.pointerUp();
    in.pointerDown({7, 7});
    in.beginFrame();
    ASSERT_EQ(in.pointerEvents().size(), 1u);
    in.beginFrame();
    ASSERT_EQ(in.pointerEvents().size(), 2u);
    EXPECT_EQ(in.pointerEvents()[0].kind, PointerEvent::Kind::Up);
    EXPECT_EQ(in.pointerEvents()[1].kind, PointerEvent::Kind::Down);
    EXPECT_TRUE(in.pointerWentDown());
    EXPECT_EQ(in.pointerPosition(), glm::vec2(7, 7));
}

TEST(Input, SuspendedInputDropsWhatIsFedAndLetsGoOfWhatIsHeld) {
    Input in;
    in.keyDown("Space");
    in.pointerDown({4, 4});
    in.beginFrame();
    // Suspending has to empty the queue as well as refuse new events, or this key would go down in
    // the next frame.
    in.keyDown("C");  // queued before the switch: dropped too
    in.setSuspended(true);
    in.keyTap("Escape");
    in.pointerDown({9, 9});
    in.beginFrame();
    EXPECT_FALSE(in.keyHeld("Space"));
    // The release edge is still reported, so code waiting for the key to come up is not left
    // hanging.
    EXPECT_TRUE(in.keyWentUp("Space"));
    EXPECT_FALSE(in.keyHeld("C"));
    EXPECT_FALSE(in.keyHeld("Escape"));
    EXPECT_FALSE(in.pointerHeld());
    EXPECT_TRUE(in.pointerWentUp());
    ASSERT_EQ(in.pointerEvents().size(), 1u);
    // The press ends as a Cancel, which lets a receiver tell it from a real release, although
    // pointerWentUp() is true for both. The down at (9, 9) leaves no event.
    EXPECT_EQ(in.pointerEvents()[0].kind, PointerEvent::Kind::Cancel);
    in.setSuspended(false);
    in.keyTap("Escape");
    in.beginFrame();
    EXPECT_TRUE(in.keyWentDown("Escape"));
}

// The event pass sees the primary pointer only: a second finger's events, and a move with no
// pointer held, are not drags.
TEST(Input, EventPassEventsFollowThePrimaryPointer) {
    using K = EventPassEvent::Kind;
    Input in;
    in.pointerMove({5, 5});  // hovering, not held
    in.pointerDown({10, 20});
    in.pointerMove({40, 22});
    in.beginFrame();
    // Three calls give two events, because the hovering move is left out.
    ASSERT_EQ(in.eventPassEvents().size(), 2u);
    EXPECT_EQ(in.eventPassEvents()[0].kind, K::PointerDown);
    EXPECT_EQ(in.eventPassEvents()[0].position, glm::vec2(10, 20));
    EXPECT_EQ(in.eventPassEvents()[1].kind, K::PointerDrag);
    EXPECT_EQ(in.eventPassEvents()[1].position, glm::vec2(40, 22));
    in.pointerUp();
    in.beginFrame();
    ASSERT_EQ(in.eventPassEvents().size(), 1u);
    EXPECT_EQ(in.eventPassEvents()[0].kind, K::PointerUp);
    // The release takes the position of the last drag.
    EXPECT_EQ(in.eventPassEvents()[0].position, glm::vec2(40, 22));
    in.beginFrame();
    EXPECT_TRUE(in.eventPassEvents().empty());

    in.touchDown(0, {100, 100});
    in.touchDown(1, {300, 300});
    in.touchMove(1, {320, 300});
    in.touchUp(1);
    in.beginFrame();
    ASSERT_EQ(in.eventPassEvents().size(), 1u);  // the first finger's down only
    EXPECT_EQ(in.eventPassEvents()[0].kind, K::PointerDown);
    // Finger 0 went down in an earlier frame, so its move and release can share this one. A
    // release is held back only when its press is in the same batch.
    in.touchMove(0, {110, 100});
    in.touchUp(0);
    in.beginFrame();
    ASSERT_EQ(in.eventPassEvents().size(), 2u);
    EXPECT_EQ(in.eventPassEvents()[0].kind, K::PointerDrag);
    EXPECT_EQ(in.eventPassEvents()[1].kind, K::PointerUp);
    EXPECT_EQ(in.eventPassEvents()[1].position, glm::vec2(110, 100));
}

TEST(Input, JumpIsHeldBySpaceOrBySettingItAndGoesDownOnceForBoth) {
    Input in;
    in.keyDown("Space");
    in.beginFrame();
    EXPECT_TRUE(in.buttonHeld("Jump"));
    EXPECT_TRUE(in.buttonWentDown("Jump"));
    // An on-screen button pressed while Space is held does not make a second press.
    in.setButton("Jump", true);
    in.beginFrame();
    EXPECT_TRUE(in.buttonHeld("Jump"));
    // The edge belongs to the button as a whole: it was already held by Space, so a second source
    // makes no new press.
    EXPECT_FALSE(in.buttonWentDown("Jump"));
    // Letting go of one source leaves the button held by the other.
    in.keyUp("Space");
    in.beginFrame();
    EXPECT_TRUE(in.buttonHeld("Jump"));
    in.setButton("Jump", false);
    in.beginFrame();
    EXPECT_FALSE(in.buttonHeld("Jump"));
    // Space holds no other button.
    in.keyDown("Space");
    in.beginFrame();
    // The key is held here, so a false result shows that Space is tied to Jump and not to named
    // buttons in general.
    EXPECT_FALSE(in.buttonHeld("Fire"));
}

TEST(Input, ASetAxisOverridesItsKeysUntilCleared) {
    Input in;
    in.keyDown("Left");
    in.keyDown("W");
    in.beginFrame();
    // Left pulls Horizontal to -1 and W pushes Vertical to 1.
    EXPECT_EQ(in.axis("Horizontal"), -1.0f);
    EXPECT_EQ(in.axis("Vertical"), 1.0f);
    in.setAxis("Horizontal", 0.25f);
    EXPECT_EQ(in.axis("Horizontal"), 0.25f);
    in.setAxis("Horizontal", 0.0f);  // a stick held at its centre still overrides the keys
    EXPECT_EQ(in.axis("Horizontal"), 0.0f);
    in.clearAxis("Horizontal");
    // Left has been held all along, so clearing the override brings its -1 back without a new key
    // event or frame.
    EXPECT_EQ(in.axis("Horizontal"), -1.0f);
    // Overrides are kept by axis name: setting and clearing Horizontal left Vertical to its key.
    EXPECT_EQ(in.axis("Vertical"), 1.0f);
}
