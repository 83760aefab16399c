// When tweens advance: chains started in completions run in the same frame on the leftover
// time, delays, the time scale and unscaled tweens, and tweens started by a frame hook.
#include "tween_fixture.h"

#include <vector>

namespace velmora::test {
namespace {

TEST_F(TweenTest, ChainStartedInCompletionRunsOnTheLeftover) {
    // Two 0.5 s moves in 0.3 s frames: the second starts 0.1 s into frame 2 and ends at
    // t = 1.0, not a frame late at 1.2.
    SceneObject& box = make("Box");
    int done = 0;
    tw().moveLocal(box, Vec3(1, 0, 0), 0.5f).ease(Ease::Linear).onComplete(Owner::permanent(), [&] {
        tw().moveLocal(box, Vec3(2, 0, 0), 0.5f).ease(Ease::Linear).onComplete(Owner::permanent(), [&] { ++done; });
    });
    std::vector<float> xs;
    for (int i = 0; i < 4; ++i) {
        run(1, 0.3);
        xs.push_back(box.transform().localPosition().x);
    }
    EXPECT_NEAR(xs[0], 0.6f, 1e-5f);
    EXPECT_NEAR(xs[1], 1.2f, 1e-5f);
    EXPECT_NEAR(xs[2], 1.8f, 1e-5f);
    EXPECT_EQ(xs[3], 2.0f);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, SeveralLinksOfAChainCanEndInOneFrame) {
    // Four 0.1 s links in a 0.25 s frame: two end, the third is half way, all in that frame.
    SceneObject& roll = make("Roll");
    int links = 0;
    std::function<void()> next = [&] {
        if (++links == 4) return;
        tw().moveLocal(roll, Vec3(links + 1.0f, 0, 0), 0.1f).ease(Ease::Linear).onComplete(Owner::permanent(), next);
    };
    tw().moveLocal(roll, Vec3(1, 0, 0), 0.1f).ease(Ease::Linear).onComplete(Owner::permanent(), next);
    run(1, 0.25);
    EXPECT_EQ(links, 2);
    EXPECT_NEAR(roll.transform().localPosition().x, 2.5f, 1e-5f);
    run(1, 0.25);
    EXPECT_EQ(links, 4);
    EXPECT_EQ(roll.transform().localPosition().x, 4.0f);
}

TEST_F(TweenTest, DelayWaitsThenReadsTheStartValue) {
    SceneObject& o = make("Flap");
    int done = 0;
    tw().moveLocal(o, Vec3(0, 5, 0), 0.5f).ease(Ease::Linear).delay(0.25f).onComplete(Owner::permanent(), [&] { ++done; });
    run(2, 0.1);
    EXPECT_EQ(o.transform().localPosition(), Vec3(0));
    o.transform().setLocalPosition(Vec3(0, 1, 0));  // moved while the tween waits
    run(1, 0.1);  // t = 0.3: 0.05 s into the move from where it now is
    EXPECT_NEAR(o.transform().localPosition().y, 1.0f + 4.0f * 0.1f, 1e-4f);
    run(4, 0.1);  // t = 0.7: 0.05 s before its end
    EXPECT_EQ(done, 0);
    run(1, 0.1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(o.transform().localPosition(), Vec3(0, 5, 0));
}

TEST_F(TweenTest, TimeScaleZeroFreezesScaledTweensOnly) {
    SceneObject& scaled = make("Scaled");
    SceneObject& real = make("Real");
    int realDone = 0;
    tw().moveLocal(scaled, Vec3(1, 0, 0), 0.5f).ease(Ease::Linear);
    tw().moveLocal(real, Vec3(1, 0, 0), 0.5f).ease(Ease::Linear).unscaled().onComplete(Owner::permanent(), [&] { ++realDone; });
    run(1, 0.1);
    engine().time().setTimeScale(0);
    run(20, 0.1);
    EXPECT_NEAR(scaled.transform().localPosition().x, 0.2f, 1e-5f);
    EXPECT_EQ(realDone, 1);
    EXPECT_EQ(real.transform().localPosition().x, 1.0f);

    engine().time().setTimeScale(0.5f);
    run(2, 0.1);  // 0.1 s of scaled time
    EXPECT_NEAR(scaled.transform().localPosition().x, 0.4f, 1e-5f);
}

struct StartsTweenOnFirstUpdate : Component {
    float* doneAt = nullptr;
    bool started = false;
    void onUpdate() override {
        if (started) return;
        started = true;
        Engine& e = object().engine();
        tweens(e).moveLocal(object(), Vec3(1, 0, 0), 0.5f).onComplete(this, [this, &e] { *doneAt = float(e.time().time()); });
    }
};

TEST_F(TweenTest, TweenStartedByAFrameHookEndsItsDurationLater) {
    // Started during frame 1 (clock 0.02), it takes its first step in frame 2 and so ends when
    // the clock reads 0.52, not one frame early.
    float doneAt = -1;
    make("Starter").addComponent<StartsTweenOnFirstUpdate>()->doneAt = &doneAt;
    run(25, 0.02);
    EXPECT_EQ(doneAt, -1);
    run(1, 0.02);
    EXPECT_NEAR(doneAt, 0.52f, 1e-5f);
}

}  // namespace
}  // namespace velmora::test
