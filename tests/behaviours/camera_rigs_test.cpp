// Camera rigs: ClampAngle, the drag state of the orbit camera through the event pass, the camera
// switcher's cycle and its log lines, and follow cameras with and without a target.
#include "behaviours/camera_follow_script.h"
#include "behaviours/camera_index_change.h"
#include "behaviours/rg_rotate_around.h"
#include "behaviours/smooth_follow_camera.h"
#include "behaviours_fixture.h"
#include "platform/core/camera.h"

using namespace velmora;
using namespace velmora::test;

TEST(ClampAngle, WrapsOnceThenClamps) {
    struct Case { float angle, min, max, want; };
    const Case cases[] = {
        {-370, -20, 80, -10}, {400, -20, 80, 40}, {100, -20, 80, 80}, {-30, -20, 80, -20},
        {30, -20, 80, 30},    {-800, -720, 720, -440},  // only one turn is taken off
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(RG_RotateAround::ClampAngle(c.angle, c.min, c.max), c.want) << c.angle;
}

class OrbitTest : public BehavioursTest {
protected:
    OrbitTest() {
        SceneObject& target = make("Target");
        target.transform().setLocalPosition({1, 0, 2});
        SceneObject& cam = make("Orbit");
        cam.transform().setLocalEulerAngles({20, 0, 0});
        orbit = cam.addComponent<RG_RotateAround>();
        orbit->target = &target;
        step();
    }
    // A swipe by the pointer: down, moved over `moves` frames to (dx, dy) away, up.
    void swipe(float dx, float dy, int moves = 5) {
        const glm::vec2 from{300, 600};
        engine.input().pointerDown(from);
        step();
        for (int i = 1; i <= moves; ++i) {
            engine.input().pointerMove(from + glm::vec2(dx, dy) * (static_cast<float>(i) / moves));
            step();
        }
        engine.input().pointerUp();
        step();
    }
    RG_RotateAround* orbit = nullptr;
};

TEST_F(OrbitTest, StartsFromItsOwnAnglesAndCirclesTheTargetAtItsDistance) {
    EXPECT_NEAR(field<float>(*orbit, "y"), 20, 1e-3);
    EXPECT_NEAR(glm::length(orbit->transform().position() - Vec3(1, 0, 2)), 10, 1e-3);
    swipe(100, 0, 5);
    // 0.5 degree a pixel; the first move only starts the drag, since the event pass runs after
    // the rig's after-frame update.
    EXPECT_NEAR(field<float>(*orbit, "x"), 80 * 0.1f * 250 * 0.02f, 0.01f);
    EXPECT_NEAR(glm::length(orbit->transform().position() - Vec3(1, 0, 2)), 10, 1e-3);
}

TEST_F(OrbitTest, ASwipeTooShortOnEitherAxisEndsTheDragAtOnce) {
    struct Case { float dx, dy; bool dragAfterRelease; };
    for (const Case& c : {Case{30, 2, false}, Case{2, 30, false}, Case{4, 4, false}, Case{30, 30, true}}) {
        SCOPED_TRACE(::testing::Message() << c.dx << " by " << c.dy);
        swipe(c.dx, c.dy);
        EXPECT_EQ(RG_RotateAround::isDrag, c.dragAfterRelease);
        EXPECT_EQ(field<bool>(*orbit, "isDrag"), c.dragAfterRelease);  // shown as a field too
        step();  // 0.02 s later the first StartCounting ends any drag
        EXPECT_FALSE(RG_RotateAround::isDrag);
    }
}

TEST_F(OrbitTest, ALongSwipeKeepsDraggingUntilTheFirstCountAndFreezesWithTime) {
    swipe(40, 40);
    ASSERT_TRUE(RG_RotateAround::isDrag);
    engine.time().setTimeScale(0);  // StartCounting is a scheduled call in scaled time
    frames(10);
    EXPECT_TRUE(RG_RotateAround::isDrag);
    engine.time().setTimeScale(1);
    step();
    EXPECT_FALSE(RG_RotateAround::isDrag);
}

TEST_F(OrbitTest, PitchStaysWithinItsLimitsAndAutomaticTurningNeedsATarget) {
    swipe(0, -2000, 20);  // a long drag down raises the pitch past its limit
    EXPECT_FLOAT_EQ(field<float>(*orbit, "y"), 80);
    orbit->rotationSpeed = 10;
    const float x0 = field<float>(*orbit, "x");
    run(1);
    EXPECT_NEAR(field<float>(*orbit, "x") - x0, 10 * 250 * 0.02f, 0.01f);
    orbit->target = nullptr;
    const Vec3 at = orbit->transform().position();
    run(1);
    EXPECT_EQ(orbit->transform().position(), at);
}

TEST_F(BehavioursTest, CameraSwitcherCyclesWithCOrItsButtonAndLogsEachSwitch) {
    SceneObject& rig = make("Rig");
    auto* switcher = rig.addComponent<CameraIndexChange>();
    std::vector<SceneObject*> cams;
    for (const char* name : {"Front", "Side", "Top"}) {
        SceneObject& c = make(name);
        c.setTag("MainCamera");
        switcher->cameras.push_back(c.addComponent<Camera>());
        cams.push_back(&c);
    }
    auto shown = [&] {
        std::string s;
        for (SceneObject* c : cams) s += c->activeSelf() ? '1' : '0';
        return s;
    };
    step();
    EXPECT_EQ(shown(), "100");
    EXPECT_EQ(logCount("Camera with name: Front, is now enabled"), 1);
    std::vector<std::string> seen;
    for (int i = 0; i < 3; ++i) {
        engine.input().keyTap("C");
        frames(2);
        seen.push_back(shown());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"010", "001", "100"}));
    EXPECT_EQ(logCount("C button has been pressed. Switching to the next camera"), 3);
    EXPECT_EQ(logCount("Camera with name: Front, is now enabled"), 2);
    EXPECT_EQ(Camera::main(engine.world()), cams[0]->getComponent<Camera>());
    switcher->changeCamera();  // the button's operation takes the same step
    EXPECT_EQ(shown(), "010");

    // An empty list logs the press and changes nothing.
    auto* empty = make("Empty").addComponent<CameraIndexChange>();
    step();
    empty->changeCamera();
    EXPECT_EQ(field<int>(*empty, "currentCameraIndex"), 0);
}

TEST_F(BehavioursTest, FollowCamerasTrailTheTargetAndStayPutWithoutOne) {
    SceneObject& target = make("Car");
    target.transform().setLocalPosition({0, 1, 0});
    target.transform().setLocalEulerAngles({0, 90, 0});  // facing +X
    for (bool late : {false, true}) {
        SCOPED_TRACE(late ? "CameraFollowScript" : "SmoothFollowCamera");
        SceneObject& cam = make(late ? "Late" : "Smooth");
        cam.transform().setLocalPosition({0, 20, -30});
        Component* c = nullptr;
        if (late) {
            auto* f = cam.addComponent<CameraFollowScript>();
            field<float>(*f, "rotationDamping") = 3;
            field<float>(*f, "heightDamping") = 3;
            c = f;
        } else {
            c = cam.addComponent<SmoothFollowCamera>();
        }
        run(1);
        EXPECT_EQ(cam.transform().position(), Vec3(0, 20, -30));  // no target: stays where it is

        if (late) field<Ref<SceneObject>>(*c, "target") = &target;
        else static_cast<SmoothFollowCamera*>(c)->target = &target;
        run(5);
        const float distance = late ? 10.0f : 15.0f;
        EXPECT_NEAR(cam.transform().position().x, -distance, 0.05f);  // behind the target
        EXPECT_NEAR(cam.transform().position().z, 0, 0.05f);
        EXPECT_NEAR(cam.transform().position().y, 1 + 5, 0.05f);
        // Looking at the target (or above it by changeAngle, 0 here).
        const Vec3 toTarget = glm::normalize(Vec3(0, 1, 0) - cam.transform().position());
        EXPECT_GT(glm::dot(cam.transform().forward(), toTarget), 0.999f);
    }
}
