// Scheduled calls by operation name: once, repeating, cancelling, and dying with their component.
#include "core_fixture.h"

using namespace velmora;
using namespace velmora::test;

TEST_F(CoreTest, ScheduledCallsFireOnceOrRepeatAndCancelByName) {
    auto* r = engine.world().createObject("A").addComponent<Recorder>();
    r->schedule("Bump", 0.3f);
    steps(10, 0.1);
    EXPECT_EQ(r->counter, 1);

    r->counter = 0;
    r->scheduleRepeating("Bump", 0.1f, 0.2f);  // due at 1.1, 1.3, 1.5, ...
    EXPECT_TRUE(r->isScheduled("Bump"));
    steps(5, 0.1);  // clock to 1.5
    EXPECT_EQ(r->counter, 3);
    r->cancelScheduled("Bump");
    EXPECT_FALSE(r->isScheduled("Bump"));
    steps(10, 0.1);
    EXPECT_EQ(r->counter, 3);
}

TEST_F(CoreTest, ScheduledCallsFreezeWithTimeScaleAndDieWithComponent) {
    SceneObject& o = engine.world().createObject("A");
    auto* r = o.addComponent<Recorder>();
    r->scheduleRepeating("Bump", 0.1f, 0.1f);
    engine.time().setTimeScale(0);
    steps(10, 0.1);
    EXPECT_EQ(r->counter, 0);
    engine.time().setTimeScale(1);
    engine.world().destroy(o);
    steps(10, 0.1);  // the destroy takes effect at the end of the first of these frames
    EXPECT_EQ(engine.calls().pendingCount(), 0u);
}

TEST_F(CoreTest, SchedulingAnUnknownOperationIsAnErrorLine) {
    auto* r = engine.world().createObject("A").addComponent<Recorder>();
    r->schedule("NoSuchOperation", 0.1f);
    EXPECT_TRUE(engine.log().contains("has no operation \"NoSuchOperation\""));
    EXPECT_EQ(engine.calls().pendingCount(), 0u);
}
