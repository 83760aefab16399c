// Timed routines: resume timing, leftover carry-over, time scale, stopping with their object.
#include "core_fixture.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// Counts live coroutine frames, so tests can see that a stopped routine's frame was destroyed.
struct FrameGuard {
    // Points at a counter in the Runner, so the Runner must outlive each coroutine frame that
    // holds a guard.
    int* live;
    explicit FrameGuard(int* l) : live(l) { ++*live; }
    ~FrameGuard() { --*live; }
};

struct Runner : Component {
    std::vector<double> resumes;  // game clock at each resume
    int liveFrames = 0;

    // The guard is a local of the coroutine, so it is destroyed both when the loop ends and when
    // the frame is thrown away during a wait. Either way liveFrames drops by one, which is how the
    // tests tell that a frame is gone.
    Routine everyHalfSecond(int times) {
        FrameGuard guard(&liveFrames);
        for (int i = 0; i < times; ++i) {
            co_await wait::seconds(0.5);
            resumes.push_back(engine().time().time());
        }
    }
    Routine realWait() {
        co_await wait::realSeconds(0.5);
        resumes.push_back(engine().time().realtimeSinceStartup());
    }
    Routine nextFrames() {
        resumes.push_back(static_cast<double>(engine().time().frameCount()));
        co_await wait::nextFrame();
        resumes.push_back(static_cast<double>(engine().time().frameCount()));
        co_await wait::nextFrame();
        resumes.push_back(static_cast<double>(engine().time().frameCount()));
    }
    Routine child() {
        callLog().push_back("child begins");
        co_await wait::seconds(0.1);
        callLog().push_back("child ends");
    }
    Routine parent() {
        callLog().push_back("parent begins");
        co_await child();
        callLog().push_back("parent after child");
        co_await child();
        callLog().push_back("parent ends");
    }
    // Destroying a coroutine that is not suspended is undefined behaviour, so a stop asked for
    // from inside the body can free the frame only once the second wait has suspended it.
    Routine deactivateSelf() {
        FrameGuard guard(&liveFrames);
        co_await wait::nextFrame();
        object().setActive(false);
        co_await wait::nextFrame();
        callLog().push_back("must not run");
    }
    Routine throws() {
        co_await wait::nextFrame();
        throw std::runtime_error("boom");
    }
    // The co_return is what makes this a coroutine; it ends without ever waiting.
    Routine endsAtOnce() { co_return; }
    // Hands control between parent and child twice per child, all within one resume.
    Routine manyQuickChildren(int count) {
        for (int i = 0; i < count; ++i) co_await endsAtOnce();
        callLog().push_back("all children done");
    }
    Routine parentOfFailingChild() {
        co_await throws();
        callLog().push_back("must not run");
    }
};

class RoutineTest : public CoreTest {
protected:
    // The world owns the object, so the reference is good only until the object is destroyed.
    Runner& make() {
        SceneObject& o = engine.world().createObject("R");
        return *o.addComponent<Runner>();
    }
};

}  // namespace

TEST_F(RoutineTest, RepeatedWaitsCarryTheLeftoverAndDoNotDrift) {
    Runner& r = make();
    r.startRoutine(r.everyHalfSecond(3));
    steps(8, 0.2);  // the clock reads 0.2, 0.4, ... 1.6
    // Due at 0.5, 1.0, 1.5: resumed in the first frame at or past each (0.6, 1.0, 1.6), not 0.6, 1.2, 1.8.
    ASSERT_EQ(r.resumes.size(), 3u);
    // The first resume comes 0.1 late. The next wait counts that 0.1, so it is due at 1.0;
    // starting afresh from 0.6 would make it 1.1, first reached by the frame at 1.2.
    EXPECT_NEAR(r.resumes[0], 0.6, 1e-6);
    EXPECT_NEAR(r.resumes[1], 1.0, 1e-6);
    EXPECT_NEAR(r.resumes[2], 1.6, 1e-6);
    EXPECT_EQ(r.liveFrames, 0);
    EXPECT_EQ(engine.routines().liveCount(), 0u);
}

TEST_F(RoutineTest, TimeScaleZeroFreezesScaledWaitsButNotRealOnes) {
    Runner& r = make();
    r.startRoutine(r.everyHalfSecond(1));
    r.startRoutine(r.realWait());
    engine.time().setTimeScale(0);
    // Forty frames of 0.05 make 2 real seconds, four times what either wait needs, yet at scale 0
    // the game clock stands still.
    steps(40, 0.05);
    ASSERT_EQ(r.resumes.size(), 1u);  // only the real-time wait ended
    EXPECT_NEAR(r.resumes[0], 0.5, 1e-6);
    engine.time().setTimeScale(1);
    // Ten frames of 0.05 give the scaled wait just the 0.5 seconds it still needs in full.
    steps(10, 0.05);
    EXPECT_EQ(r.resumes.size(), 2u);
}

TEST_F(RoutineTest, NextFrameNeverResumesInTheFrameItWaited) {
    Runner& r = make();
    // Brings the frame count to 1 before the start, so the body records 1 at once, then 2 and 3
    // after its two waits. The last of the three later frames finds nothing left to resume.
    step();
    r.startRoutine(r.nextFrames());
    steps(3);
    EXPECT_EQ(r.resumes, (std::vector<double>{1, 2, 3}));
}

TEST_F(RoutineTest, AwaitedRoutineRunsToItsEndBeforeTheParentGoesOn) {
    Runner& r = make();
    r.startRoutine(r.parent());
    steps(20, 0.05);
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"parent begins", "child begins", "child ends", "parent after child",
                                                   "child begins", "child ends", "parent ends"}));
}

TEST_F(RoutineTest, ChildrenThatEndAtOnceDoNotGrowTheStack) {
    // Resuming parent and child by nested calls would overflow the stack long before this.
    Runner& r = make();
    // The whole run finishes inside startRoutine, so there is no live routine for the returned
    // handle to name.
    EXPECT_FALSE(r.startRoutine(r.manyQuickChildren(1'000'000)).valid());
    EXPECT_EQ(takeLog(), std::vector<std::string>{"all children done"});
    EXPECT_EQ(engine.routines().liveCount(), 0u);
}

TEST_F(RoutineTest, FailingChildEndsItsParentToo) {
    Runner& r = make();
    r.startRoutine(r.parentOfFailingChild());
    steps(3);
    EXPECT_TRUE(engine.log().contains("boom"));
    EXPECT_TRUE(takeLog().empty());
    EXPECT_EQ(engine.routines().liveCount(), 0u);
}

TEST_F(RoutineTest, DeactivationStopsRoutinesForGood) {
    Runner& r = make();
    r.startRoutine(r.everyHalfSecond(10));
    // The clock stands at 0.6, so the first wait is over and the second is pending when the object
    // is switched off.
    steps(3, 0.2);
    EXPECT_EQ(r.resumes.size(), 1u);
    r.object().setActive(false);
    EXPECT_EQ(r.liveFrames, 0);  // the coroutine frame is gone at once
    r.object().setActive(true);
    // Three more seconds would bring several resumes if switching the object back on revived the
    // routine.
    steps(10, 0.3);
    EXPECT_EQ(r.resumes.size(), 1u);
}

TEST_F(RoutineTest, RoutineThatDeactivatesItsOwnObjectStopsCleanly) {
    Runner& r = make();
    r.startRoutine(r.deactivateSelf());
    steps(4);
    EXPECT_FALSE(r.object().activeSelf());
    EXPECT_EQ(r.liveFrames, 0);
    EXPECT_TRUE(takeLog().empty());
}

TEST_F(RoutineTest, DestroyStopsRoutines) {
    Runner& r = make();
    // The counter sits in the component that is about to be destroyed, so it is read only before
    // the destroy; afterwards the engine's own count is asked instead.
    int* live = &r.liveFrames;
    r.startRoutine(r.everyHalfSecond(10));
    EXPECT_EQ(*live, 1);
    engine.world().destroy(r.object());
    step();
    EXPECT_EQ(engine.routines().liveCount(), 0u);
}

TEST_F(RoutineTest, ErrorInRoutineIsLoggedAndOnlyStopsThatRoutine) {
    Runner& r = make();
    r.startRoutine(r.throws());
    r.startRoutine(r.everyHalfSecond(1));
    // One and a half seconds take the healthy routine past its 0.5 second wait, well after the
    // other one has thrown in its first resumed frame.
    steps(30, 0.05);
    EXPECT_TRUE(engine.log().contains("boom"));
    EXPECT_EQ(r.resumes.size(), 1u);
}

TEST_F(RoutineTest, StartingOnInactiveObjectIsRefused) {
    Runner& r = make();
    r.object().setActive(false);
    EXPECT_FALSE(r.startRoutine(r.everyHalfSecond(1)).valid());
    EXPECT_EQ(engine.routines().liveCount(), 0u);
}
