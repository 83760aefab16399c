// What each kind of tween does to a transform: exact end values, the default ease, the shortest
// way across 180 degrees, relative turns, loops and yoyo, and jumps.
#include "tween_fixture.h"

namespace velmora::test {
namespace {

TEST_F(TweenTest, EveryKindEndsExactlyOnItsTarget) {
    // Frames that do not divide the duration, and an overshooting ease, still end on the value.
    SceneObject& mover = make("Mover");
    SceneObject& scaler = make("Scaler");
    SceneObject& rotator = make("Rotator");
    SceneObject& turner = make("Turner");
    SceneObject& jumper = make("Jumper");
    const Vec3 pos(1.25f, -3.5f, 7.0f), scale(0.25f, 0.25f, 0.1f), euler(30.0f, 250.0f, 10.0f);
    tw().moveLocal(mover, pos, 0.37f).ease(Ease::InBack);
    tw().scaleLocal(scaler, scale, 0.37f).ease(Ease::InOutBack);
    tw().rotateLocal(rotator, euler, 0.37f).ease(Ease::InOutBack);
    tw().turnLocal(turner, Vec3(0, 0, 1), 90.0f, 0.37f);
    tw().jump(jumper, pos, 0.5f, 1, 0.37f).ease(Ease::Linear);
    run(23, 1.0 / 60.0);

    EXPECT_EQ(tw().count(), 0u);
    EXPECT_EQ(mover.transform().localPosition(), pos);
    EXPECT_EQ(scaler.transform().localScale(), scale);
    EXPECT_EQ(jumper.transform().position(), pos);
    EXPECT_LT(angleBetween(rotator.transform().localRotation(), quatFromEulerDegrees(euler)), 1e-3f);
    EXPECT_LT(angleBetween(turner.transform().localRotation(), quatFromEulerDegrees({0, 0, 90})), 1e-3f);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    SceneObject& a = make("A");
    SceneObject& b = make("B");
    tw().moveLocal(a, Vec3(4, 0, 0), 1.0f);
    tw().moveLocal(b, Vec3(4, 0, 0), 1.0f).ease(Ease::Linear);
    run(5, 0.1);
    EXPECT_NEAR(a.transform().localPosition().x, 4 * 0.75f, 1e-4f);
    EXPECT_NEAR(b.transform().localPosition().x, 4 * 0.5f, 1e-4f);
}

TEST_F(TweenTest, RotationTakesTheShortWay) {
    struct Case {
        Vec3 from, to, mid;
        float arc;  // degrees of the short way
    };
    const Case cases[] = {
        {{170, 0, 0}, {-170, 0, 0}, {180, 0, 0}, 20},
        {{0, 350, 0}, {0, 10, 0}, {0, 0, 0}, 20},
        {{0, 0, -150}, {0, 0, 150}, {0, 0, 180}, 60},
        {{0, 10, 0}, {0, 100, 0}, {0, 55, 0}, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.from.x << "," << c.from.y << "," << c.from.z);
        SceneObject& o = make("Box");
        const Quat start = quatFromEulerDegrees(c.from);
        o.transform().setLocalRotation(start);
        tw().rotateLocal(o, c.to, 1.0f).ease(Ease::Linear);
        float widest = 0;
        for (int i = 1; i <= 10; ++i) {
            run(1, 0.1);
            widest = std::fmax(widest, angleBetween(start, o.transform().localRotation()));
            if (i == 5) {
                EXPECT_LT(angleBetween(o.transform().localRotation(), quatFromEulerDegrees(c.mid)), 1e-2f);
            }
        }
        EXPECT_NEAR(widest, c.arc, 1e-2f);
        EXPECT_LT(angleBetween(o.transform().localRotation(), quatFromEulerDegrees(c.to)), 1e-3f);
    }
}

TEST_F(TweenTest, TurnAddsAboutTheLocalAxisWithoutFolding) {
    // The object is already turned, so a turn about world X would end elsewhere.
    const Quat start = quatFromEulerDegrees({0, 90, 0});
    for (float degrees : {180.0f, 360.0f, -90.0f, 540.0f}) {
        SCOPED_TRACE(degrees);
        SceneObject& o = make("Piece");
        o.transform().setLocalRotation(start);
        tw().turnLocal(o, Vec3(1, 0, 0), degrees, 1.0f).ease(Ease::Linear);
        run(5, 0.1);
        const Quat half = start * quatAngleAxis(degrees / 2, Vec3(1, 0, 0));
        EXPECT_LT(angleBetween(o.transform().localRotation(), half), 1e-2f);
        run(5, 0.1);
        const Quat end = start * quatAngleAxis(degrees, Vec3(1, 0, 0));
        EXPECT_LT(angleBetween(o.transform().localRotation(), end), 1e-3f);
    }
}

TEST_F(TweenTest, YoyoLoopsComeBackAndRestartLoopsRepeat) {
    SceneObject& pulse = make("Pulse");
    SceneObject& repeat = make("Repeat");
    int pulseDone = 0, repeatDone = 0;
    tw().scaleLocal(pulse, Vec3(2), 0.5f).ease(Ease::Linear).loops(2, LoopMode::Yoyo).onComplete(Owner::permanent(), [&] { ++pulseDone; });
    tw().moveLocal(repeat, Vec3(1, 0, 0), 0.5f).ease(Ease::Linear).loops(3).onComplete(Owner::permanent(), [&] { ++repeatDone; });

    run(5, 0.1);  // t = 0.5: the end of the first loop
    EXPECT_NEAR(pulse.transform().localScale().x, 2.0f, 1e-4f);
    run(2, 0.1);  // t = 0.7: on the way back / early in the second pass
    EXPECT_NEAR(pulse.transform().localScale().x, 1.6f, 1e-4f);
    EXPECT_NEAR(repeat.transform().localPosition().x, 0.4f, 1e-4f);
    run(3, 0.1);  // t = 1.0
    EXPECT_EQ(pulseDone, 1);
    EXPECT_EQ(pulse.transform().localScale(), Vec3(1));
    EXPECT_EQ(repeatDone, 0);
    run(4, 0.1);  // t = 1.4: still in the third loop
    EXPECT_EQ(repeatDone, 0);
    run(1, 0.1);  // t = 1.5: three loops of 0.5 s
    EXPECT_EQ(repeatDone, 1);
    EXPECT_EQ(repeat.transform().localPosition(), Vec3(1, 0, 0));
    run(10, 0.1);
    EXPECT_EQ(repeatDone, 1);
    EXPECT_EQ(pulseDone, 1);
}

TEST_F(TweenTest, JumpHopsAndLandsOnTheWorldPoint) {
    SceneObject& gift = make("Gift");
    tw().jump(gift, Vec3(4, 0, 2), 1.5f, 2, 1.0f).ease(Ease::Linear);
    run(5, 0.05);  // the top of the first hop
    EXPECT_NEAR(gift.transform().position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(gift.transform().position().y, 1.5f, 1e-4f);
    run(5, 0.05);  // touching down between the hops
    EXPECT_NEAR(gift.transform().position().y, 0.0f, 1e-4f);
    run(5, 0.05);
    EXPECT_NEAR(gift.transform().position().y, 1.5f, 1e-4f);
    run(5, 0.05);
    EXPECT_EQ(gift.transform().position(), Vec3(4, 0, 2));

    // Under a moved and scaled parent the target is still a world point.
    SceneObject& parent = make("Table");
    parent.transform().setLocalPosition(Vec3(10, 0, 0));
    parent.transform().setLocalScale(Vec3(2));
    SceneObject& child = make("Cup", &parent);
    tw().jump(child, Vec3(12, 1, 0), 0.5f, 1, 0.5f);
    run(30, 0.02);
    EXPECT_LT(glm::length(child.transform().position() - Vec3(12, 1, 0)), 1e-5f);
    EXPECT_LT(glm::length(child.transform().localPosition() - Vec3(1, 0.5f, 0)), 1e-5f);
}

}  // namespace
}  // namespace velmora::test
