// Hook order, activation, deferred destruction and changes made while a pass runs.
#include "core_fixture.h"

using namespace velmora;
using namespace velmora::test;
using Calls = std::vector<std::string>;

TEST_F(CoreTest, HooksRunInFrameOrderAndStartComesFirst) {
    SceneObject& a = engine.world().createObject("A");
    a.addComponent<Recorder>();
    // No frame has run yet, so both hooks must have been called inside addComponent itself.
    EXPECT_EQ(takeLog(), (Calls{"A.create", "A.enable"}));
    step(0.02);
    EXPECT_EQ(takeLog(), (Calls{"A.start", "A.physics", "A.update", "A.late"}));
    // 0.05 s of scaled time: two physics steps, one leftover carried to the next frame.
    step(0.05);
    EXPECT_EQ(takeLog(), (Calls{"A.physics", "A.physics", "A.update", "A.late"}));
    step(0.01);
    // The 0.01 s carried over and this frame's 0.01 s add up to one 0.02 s physics step. Without
    // the carry this frame would have no physics call.
    EXPECT_EQ(takeLog(), (Calls{"A.physics", "A.update", "A.late"}));
}

TEST_F(CoreTest, InactiveObjectGetsCreationHookOnFirstActivation) {
    SceneObject& parent = engine.world().createObject("P");
    parent.setActive(false);
    SceneObject& child = engine.world().createObject("C", &parent);
    child.addComponent<Recorder>();
    step();
    EXPECT_TRUE(takeLog().empty());
    // A component under an inactive parent is not on the update list at all, rather than being
    // listed and skipped on each pass.
    EXPECT_EQ(engine.world().hookListSize(kHookUpdate), 0u);

    parent.setActive(true);
    // Creation and enabling happen within setActive on the parent, and reach down to the child.
    // Start still waits for the next frame.
    EXPECT_EQ(takeLog(), (Calls{"C.create", "C.enable"}));
    step();
    EXPECT_EQ(takeLog(), (Calls{"C.start", "C.physics", "C.update", "C.late"}));

    parent.setActive(false);
    EXPECT_EQ(takeLog(), (Calls{"C.disable"}));
    EXPECT_EQ(engine.world().hookListSize(kHookUpdate), 0u);
    parent.setActive(true);
    // Creation and start happen once; re-activation only enables.
    EXPECT_EQ(takeLog(), (Calls{"C.enable"}));
    step();
    EXPECT_EQ(takeLog(), (Calls{"C.physics", "C.update", "C.late"}));
}

TEST_F(CoreTest, DisabledComponentSkipsHooksButKeepsObjectActive) {
    SceneObject& a = engine.world().createObject("A");
    auto* r = a.addComponent<Recorder>();
    step();
    takeLog();
    r->setEnabled(false);
    step();
    // The disable hook comes from setEnabled. The full frame that follows adds nothing to the log.
    EXPECT_EQ(takeLog(), (Calls{"A.disable"}));
    r->setEnabled(true);
    step();
    // Start is missing here because it already ran in the first frame, and enabling again does not
    // repeat it.
    EXPECT_EQ(takeLog(), (Calls{"A.enable", "A.physics", "A.update", "A.late"}));
}

// Adds a second recorder object from inside its frame hook.
struct Spawner : Component {
    bool spawned = false;
    void onUpdate() override {
        callLog().push_back("spawner.update");
        // Without this guard every later frame would create another "New" object and the expected
        // log of the second frame would not hold.
        if (spawned) return;
        spawned = true;
        engine().world().createObject("New").addComponent<Recorder>();
    }
};

TEST_F(CoreTest, ComponentAddedDuringPassRunsFromNextFrame) {
    engine.world().createObject("S").addComponent<Spawner>();
    step();
    // Created and enabled at once, but no start or frame hook in the frame it was made.
    EXPECT_EQ(takeLog(), (Calls{"spawner.update", "New.create", "New.enable"}));
    step();
    // Start and physics of the new object precede the update pass, in which the spawner, added
    // first, still comes before it.
    EXPECT_EQ(takeLog(), (Calls{"New.start", "New.physics", "spawner.update", "New.update", "New.late"}));
}

TEST_F(CoreTest, DestroyIsDeferredToEndOfFrameThenReadsAbsent) {
    SceneObject& a = engine.world().createObject("A");
    SceneObject& child = engine.world().createObject("Child", &a);
    child.addComponent<Recorder>();
    Ref<SceneObject> refA(&a), refChild(&child);
    step();
    takeLog();
    // Only the parent is queued, yet the child must go with it, as refChild and the child's
    // destroy hook show.
    engine.world().destroy(a);
    EXPECT_TRUE(refA);  // still there until the frame ends
    EXPECT_TRUE(a.destroyQueued());
    step();
    // After the frame the checks go through the refs and a path lookup, not through `a` or
    // `child`, whose objects have been destroyed by then.
    EXPECT_FALSE(refA);
    EXPECT_FALSE(refChild);
    EXPECT_EQ(engine.world().findByPath("/A"), nullptr);
    // The child still got its frame hooks in the frame of the destroy request, then disable and destroy.
    EXPECT_EQ(takeLog(), (Calls{"Child.physics", "Child.update", "Child.late", "Child.disable", "Child.destroy"}));
}

// Switches off the object held in `other`, not its own, from inside the update pass.
struct SelfDeactivator : Component {
    Ref<SceneObject> other;
    void onUpdate() override {
        callLog().push_back("deactivator.update");
        if (other) other->setActive(false);
    }
};

TEST_F(CoreTest, ObjectDeactivatedDuringPassIsSkippedInSamePass) {
    SceneObject& first = engine.world().createObject("First");
    SceneObject& second = engine.world().createObject("Second");
    // First gets its component before Second does, so its update comes earlier in the pass. In the
    // reverse order Second would already have been updated when it was switched off, and the count
    // of zero would fail.
    first.addComponent<SelfDeactivator>()->other = Ref<SceneObject>(&second);
    second.addComponent<Recorder>();
    step();
    const Calls log = takeLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), "Second.update"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Second.disable"), 1);
}

TEST_F(CoreTest, SetParentKeepsWorldPlacement) {
    SceneObject& p = engine.world().createObject("P");
    p.transform().setLocalPosition({10, 0, 0});
    p.transform().setLocalEulerAngles({0, 90, 0});
    p.transform().setLocalScale({2, 2, 2});
    SceneObject& c = engine.world().createObject("C");
    c.transform().setLocalPosition({10, 0, 4});
    // The parent is at (10, 0, 0), turned 90 degrees about y and scaled by 2. To stay at (10, 0,
    // 4) the child needs a local position 2 units along the parent's x axis and a local scale of
    // 0.5, which gives the world scale of 1 checked below.
    c.setParent(&p);
    const Vec3 w = c.transform().position();
    EXPECT_NEAR(w.x, 10, 1e-4);
    EXPECT_NEAR(w.z, 4, 1e-4);
    EXPECT_NEAR(c.transform().lossyScale().x, 1, 1e-4);
    EXPECT_EQ(c.path(), "/P/C");
    EXPECT_EQ(engine.world().findByPath("/P/C"), &c);
}

TEST_F(CoreTest, ReparentingUnderInactiveParentDisables) {
    SceneObject& hidden = engine.world().createObject("Hidden");
    hidden.setActive(false);
    SceneObject& c = engine.world().createObject("C");
    c.addComponent<Recorder>();
    takeLog();
    c.setParent(&hidden);
    EXPECT_FALSE(c.activeInHierarchy());
    // The disable hook runs inside setParent, with no frame needed. The earlier takeLog dropped
    // the create and enable entries.
    EXPECT_EQ(takeLog(), (Calls{"C.disable"}));
}

TEST_F(CoreTest, TagSearchFindsActiveObjectsInSceneOrder) {
    World& w = engine.world();
    SceneObject& a = w.createObject("A");
    SceneObject& b = w.createObject("B", &a);
    SceneObject& c = w.createObject("C");
    SceneObject& d = w.createObject("D");
    for (SceneObject* o : {&a, &b, &c, &d}) o->setTag("Angle");
    d.setActive(false);
    // B follows its parent A and comes before the next root C. D carries the tag too but is left
    // out for being inactive.
    EXPECT_EQ(w.findAllWithTag("Angle"), (std::vector<SceneObject*>{&a, &b, &c}));
    EXPECT_TRUE(w.findAllWithTag("angle").empty());  // tags compare exactly
}

TEST(EulerAngles, RoundTripAndWrap) {
    struct Case { Vec3 in, out; };
    // Angles come back in the range from 0 up to 360, so -89 reads as 271, 370 as 10 and -10 as
    // 350. The -89 case stays one degree short of straight up or down, where y and z turn about
    // the same axis and could not be told apart.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},     {{30, 45, 60}, {30, 45, 60}},   {{-90 + 1, 0, 0}, {271, 0, 0}},
        {{0, -180, 0}, {0, 180, 0}}, {{10, 370, -10}, {10, 10, 350}},
    };
    for (const Case& c : cases) {
        const Vec3 got = eulerDegreesFromQuat(quatFromEulerDegrees(c.in));
        // The difference is taken without wrapping, so a result of 359.999 for an expected 0 would
        // fail although the two angles are nearly the same.
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], c.out[i], 1e-2) << "axis " << i << " of case " << c.in[i];
    }
}

TEST_F(CoreTest, LongFrameIsCappedForScaledTimeButNotForRealTime) {
    engine.world().createObject("A").addComponent<Recorder>();
    step(0.02);
    takeLog();
    step(2.0);
    EXPECT_NEAR(engine.time().deltaTime(), 1.0 / 3.0, 1e-6);
    EXPECT_NEAR(engine.time().unscaledDeltaTime(), 2.0, 1e-6);
    const Calls log = takeLog();
    // One third of a second holds 16 whole steps of 0.02 s (0.32 s), with about 0.013 s left over.
    // Uncapped, the 2 s frame would have asked for 100.
    EXPECT_EQ(std::count(log.begin(), log.end(), "A.physics"), 16);  // 1/3 s of 0.02 s steps
}

// The immediate-mode event pass runs once per pointer event, in order, then once for the frame.
struct EventPassRecorder : Component {
    std::vector<EventPassEvent::Kind> seen;
    void onEventPass() override { seen.push_back(engine().input().currentEvent().kind); }
};

TEST_F(CoreTest, EventPassRunsOncePerPointerEventThenOnceForTheFrame) {
    using K = EventPassEvent::Kind;
    registry.addComponent<EventPassRecorder>("EventPassRecorder");
    auto& rec = *engine.world().createObject("A").addComponent<EventPassRecorder>();
    step();
    EXPECT_EQ(rec.seen, (std::vector<K>{K::Frame}));
    rec.seen.clear();
    engine.input().pointerDown({1, 1});
    engine.input().pointerMove({9, 1});
    engine.input().pointerMove({19, 1});
    step();
    // Input given between frames is queued until the next one. The two moves are not merged, and
    // with the pointer held down they arrive as drags.
    EXPECT_EQ(rec.seen, (std::vector<K>{K::PointerDown, K::PointerDrag, K::PointerDrag, K::Frame}));
    rec.seen.clear();
    engine.input().pointerUp();
    step();
    EXPECT_EQ(rec.seen, (std::vector<K>{K::PointerUp, K::Frame}));
    // Once the frame is over the current event stays at Frame, so code reading it between frames
    // does not see the old PointerUp.
    EXPECT_EQ(engine.input().currentEvent().kind, K::Frame);
}
