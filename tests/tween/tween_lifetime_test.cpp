// How long tweens live: they die with their target without completing, keep running on an
// inactive object, can be killed by object or handle, and stale handles touch nothing. Also
// tweens started and killed from completions during the pass.
#include "tween_fixture.h"

#include <vector>

namespace velmora::test {
namespace {

TEST_F(TweenTest, DestroyedTargetDropsTheTweenWithoutCompleting) {
    SceneObject& lid = make("Lid");
    SceneObject& parent = make("Box");
    SceneObject& flap = make("Flap", &parent);
    int done = 0;
    TweenHandle h = tw().moveLocal(lid, Vec3(1), 0.5f).onComplete(Owner::permanent(), [&] { ++done; });
    tw().moveLocal(flap, Vec3(1), 0.5f).onComplete(Owner::permanent(), [&] { ++done; });
    run(10, 0.02);
    engine().world().destroy(lid);
    engine().world().destroy(parent);  // the flap goes with its parent
    run(40, 0.02);
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(h.isAlive());
    EXPECT_EQ(tw().count(), 0u);
    h.kill(true);  // a handle outliving its target is harmless
    EXPECT_EQ(done, 0);
}

TEST_F(TweenTest, DestroyQueuedInTheLastFrameStillSkipsTheCompletion) {
    // Destruction waits for the end of the frame; a tween ending in that frame must not
    // complete on its object (nor on a child of a destroyed parent).
    SceneObject& lid = make("Lid");
    SceneObject& parent = make("Box");
    SceneObject& flap = make("Flap", &parent);
    int done = 0;
    tw().moveLocal(lid, Vec3(1), 0.1f).onComplete(Owner::permanent(), [&] { ++done; });
    tw().moveLocal(flap, Vec3(1), 0.1f).onComplete(Owner::permanent(), [&] { ++done; });
    run(4, 0.02);
    engine().world().destroy(lid);
    engine().world().destroy(parent);
    run(2, 0.02);
    EXPECT_EQ(done, 0);
}

TEST_F(TweenTest, InactiveObjectKeepsTweening) {
    SceneObject& root = make("Stage");
    SceneObject& o = make("Box", &root);
    int done = 0;
    tw().moveLocal(o, Vec3(3, 0, 0), 0.2f).onComplete(Owner::permanent(), [&] { ++done; });
    root.setActive(false);
    run(10, 0.02);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(o.transform().localPosition(), Vec3(3, 0, 0));
}

TEST_F(TweenTest, KillTweensOfStopsOrCompletes) {
    SceneObject& a = make("A");
    SceneObject& b = make("B");
    SceneObject& other = make("Other");
    int doneA = 0, doneB = 0;
    tw().moveLocal(a, Vec3(1, 0, 0), 1.0f).ease(Ease::Linear).onComplete(Owner::permanent(), [&] { ++doneA; });
    tw().scaleLocal(a, Vec3(3), 1.0f).onComplete(Owner::permanent(), [&] { ++doneA; });
    tw().moveLocal(b, Vec3(1, 0, 0), 1.0f).onComplete(Owner::permanent(), [&] {
        ++doneB;
        tw().moveLocal(b, Vec3(2, 0, 0), 1.0f);  // the chain goes on past the kill
    });
    TweenHandle survivor = tw().moveLocal(other, Vec3(1, 0, 0), 1.0f);
    run(5, 0.1);

    EXPECT_EQ(tw().killTweensOf(a), 2);
    EXPECT_NEAR(a.transform().localPosition().x, 0.5f, 1e-5f);
    EXPECT_EQ(tw().killTweensOf(b, true), 1);
    EXPECT_EQ(doneB, 1);
    EXPECT_EQ(b.transform().localPosition(), Vec3(1, 0, 0));
    EXPECT_TRUE(tw().isTweening(b));
    run(20, 0.1);
    EXPECT_EQ(doneA, 0);
    EXPECT_EQ(a.transform().localPosition().x, 0.5f);
    EXPECT_EQ(b.transform().localPosition(), Vec3(2, 0, 0));
    EXPECT_FALSE(survivor.isAlive());
    EXPECT_EQ(other.transform().localPosition(), Vec3(1, 0, 0));
}

TEST_F(TweenTest, StaleHandleDoesNotReachTheTweenThatReusedItsSlot) {
    SceneObject& o = make("Box");
    TweenHandle first = tw().moveLocal(o, Vec3(1), 0.1f);
    EXPECT_TRUE(first.isAlive());
    run(10, 0.02);
    EXPECT_FALSE(first.isAlive());
    TweenHandle second = tw().moveLocal(o, Vec3(2), 0.1f);
    first.kill();
    first.ease(Ease::InBack).delay(5).onComplete(Owner::permanent(), [] { FAIL() << "stale handle reached a new tween"; });
    EXPECT_TRUE(second.isAlive());
    run(10, 0.02);
    EXPECT_EQ(o.transform().localPosition(), Vec3(2));

    second = tw().moveLocal(o, Vec3(3), 1.0f);
    second.kill(true);
    EXPECT_EQ(o.transform().localPosition(), Vec3(3));
}

TEST_F(TweenTest, CompletionMayStartAndKillTweensDuringThePass) {
    // The completion starts enough tweens to move the storage, then still reads its capture
    // (small enough to live inside the function object, the case a moved buffer would break),
    // and kills a tween that the pass has not reached yet.
    struct Ctx {
        TweenSystem* tw;
        SceneObject* later;
        std::vector<SceneObject*> crowd;
        int crowdDone = 0, laterDone = 0, killed = -1;
    } ctx{&tw(), &make("Later"), {}};
    SceneObject& first = make("First");
    for (int i = 0; i < 300; ++i) ctx.crowd.push_back(&make("Crowd"));
    Ctx* c = &ctx;
    tw().moveLocal(first, Vec3(1), 0.1f).onComplete(Owner::permanent(), [c] {
        for (SceneObject* o : c->crowd) c->tw->moveLocal(*o, Vec3(1), 0.1f).onComplete(Owner::permanent(), [c] { ++c->crowdDone; });
        c->killed = c->tw->killTweensOf(c->later);
    });
    tw().moveLocal(*ctx.later, Vec3(1), 0.1f).onComplete(Owner::permanent(), [c] { ++c->laterDone; });
    run(6, 0.02);
    EXPECT_EQ(ctx.killed, 1);
    EXPECT_EQ(ctx.laterDone, 0);
    EXPECT_EQ(ctx.crowdDone, 0);
    run(5, 0.02);
    EXPECT_EQ(ctx.crowdDone, 300);
    EXPECT_EQ(tw().count(), 0u);
}

TEST_F(TweenTest, BadInputIsReportedAndLosesNothing) {
    SceneObject& o = make("Box");
    o.transform().setLocalPosition(Vec3(1, 2, 3));
    TweenHandle none = tw().moveLocal(nullptr, Vec3(1), 1.0f).ease(Ease::Linear).onComplete(Owner::permanent(), [] {});
    EXPECT_FALSE(none.isAlive());
    EXPECT_FALSE(tw().moveLocal(o, Vec3(NAN, 0, 0), 1.0f).isAlive());
    int done = 0;
    tw().scaleLocal(o, Vec3(2), -1.0f).onComplete(Owner::permanent(), [&] { ++done; });  // ends at once
    tw().turnLocal(o, Vec3(0), 90.0f, 0.1f).onComplete(Owner::permanent(), [&] { ++done; });  // turns by nothing
    run(10, 0.02);
    EXPECT_EQ(done, 2);
    EXPECT_EQ(o.transform().localScale(), Vec3(2));
    EXPECT_EQ(o.transform().localPosition(), Vec3(1, 2, 3));
    EXPECT_LT(angleBetween(o.transform().localRotation(), Quat(1, 0, 0, 0)), 1e-4f);
    EXPECT_TRUE(engine().log().contains("no target object"));
    EXPECT_TRUE(engine().log().contains("bad duration"));
    EXPECT_TRUE(engine().log().contains("zero axis"));
}

}  // namespace
}  // namespace velmora::test
