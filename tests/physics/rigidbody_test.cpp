// Rigid bodies: falling under gravity, impulses and forces, resting on colliders, frozen
// rotation, kinematic bodies that follow their transform and push dynamic ones, and bodies made
// of several colliders; more resting contacts than Bullet's pools hold.
#include "physics_test_support.h"
#include "platform/physics/bullet_world.h"

namespace velmora::test {
namespace {

class RigidbodyTest : public PhysicsTest {};

TEST_F(RigidbodyTest, FallsUnderGravityAndTakesImpulses) {
    SceneObject& ball = make("Ball", Vec3(0, 100, 0));
    sphere(ball, 0.5f);
    Rigidbody& rb = body(ball);
    frames(50);  // one second
    // Semi-implicit Euler: v = g t exactly, y a step's worth below the exact 4.905 m drop.
    EXPECT_NEAR(rb.velocity.y, -9.81f, 1e-3f);
    EXPECT_NEAR(ball.transform().position().y, 100 - 4.905f, 0.15f);
    EXPECT_LT(ball.transform().position().y, 100 - 4.905f);

    // An impulse of 4 N·s on 2 kg: +2 m/s at once, seen on the velocity field.
    rb.mass = 2;
    rb.useGravity = false;
    rb.velocity = Vec3(0);
    rb.refresh();
    rb.addImpulse(Vec3(4, 0, 0));
    EXPECT_NEAR(rb.velocity.x, 2.0f, 1e-4f);
    const float x0 = ball.transform().position().x;
    frames(50);
    EXPECT_NEAR(ball.transform().position().x - x0, 2.0f, 1e-3f);
    EXPECT_NEAR(ball.transform().position().y, 100 - 4.905f, 0.15f);  // no gravity any more
    // A force of 2 N on 2 kg for one step: +0.02 m/s. Writing the field sets the velocity.
    rb.addForce(Vec3(0, 0, 2));
    frames(1);
    EXPECT_NEAR(rb.velocity.z, 0.02f, 1e-4f);
    rb.velocity = Vec3(0, 0, -1);
    frames(1);
    EXPECT_NEAR(rb.velocity.z, -1.0f, 1e-4f);
    // Bad input is refused without harm.
    rb.addForce(Vec3(NAN, 0, 0), ForceMode::Impulse);
    EXPECT_TRUE(std::isfinite(rb.velocity.x));
    EXPECT_TRUE(engine().log().contains("not a finite vector"));
}

TEST_F(RigidbodyTest, RestsOnAFloorAndFreezeRotationKeepsItUpright) {
    // A box dropped tilted onto a floor: free, it tips over and changes its rotation; frozen, it
    // lands on its edge and keeps the rotation it had.
    SceneObject& floor = make("Floor", Vec3(0, -0.5f, 0));
    box(floor, Vec3(20, 1, 20));
    for (bool frozen : {false, true}) {
        SCOPED_TRACE(frozen);
        SceneObject& crate = make("Crate", Vec3(frozen ? 5 : -5, 2, 0));
        const Quat tilt = quatFromEulerDegrees(Vec3(0, 0, 30));
        crate.transform().setRotation(tilt);
        box(crate, Vec3(1));
        Rigidbody& rb = body(crate);
        rb.freezeRotation = frozen;
        rb.refresh();
        frames(150);
        const float turned = glm::degrees(glm::angle(glm::inverse(tilt) * crate.transform().rotation()));
        if (frozen) {
            EXPECT_LT(turned, 0.01f);
            // Standing on its lowest corner: half the diagonal projected on Y.
            EXPECT_NEAR(crate.transform().position().y, 0.5f * (std::cos(glm::radians(30.0f)) + std::sin(glm::radians(30.0f))), 0.05f);
        } else {
            EXPECT_GT(turned, 20.0f);
            EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);
        }
        EXPECT_NEAR(rb.velocity.y, 0.0f, 0.05f);
    }
}

TEST_F(RigidbodyTest, KinematicBodyFollowsItsTransformAndPushes) {
    SceneObject& floor = make("Floor", Vec3(0, -0.5f, 0));
    box(floor, Vec3(40, 1, 40));
    SceneObject& crate = make("Crate", Vec3(0, 0.5f, 0));
    box(crate, Vec3(1));
    Rigidbody& crateBody = body(crate);
    SceneObject& pusher = make("Pusher", Vec3(-3, 0.5f, 0));
    box(pusher, Vec3(1));
    Rigidbody& pusherBody = body(pusher, true);
    frames(5);
    // Moved by its transform, 2 m/s along +X: it keeps the pose it is given and pushes the crate.
    for (int i = 0; i < 100; ++i) {
        pusher.transform().setPosition(Vec3(-3 + 0.04f * i, 0.5f, 0));
        frames(1);
    }
    EXPECT_NEAR(pusher.transform().position().x, 0.96f, 1e-5f);
    EXPECT_NEAR(pusherBody.velocity.x, 2.0f, 1e-2f);
    // Pushed ahead of the pusher's face (x = 1.46), moving at least as fast as it was pushed.
    EXPECT_GT(crate.transform().position().x, 1.9f);
    EXPECT_GT(crateBody.velocity.x, 0.5f);
}

TEST_F(RigidbodyTest, SeveralCollidersMakeOneBody) {
    // A dumbbell: two spheres off the origin on one body. It rests on both; a ray names the part.
    SceneObject& floor = make("Floor", Vec3(0, -0.5f, 0));
    box(floor, Vec3(20, 1, 20));
    SceneObject& bell = make("Bell", Vec3(0, 1, 0));
    SphereCollider& left = sphere(bell, 0.5f);
    left.center = Vec3(-1, 0, 0);
    SphereCollider& right = sphere(bell, 0.5f);
    right.center = Vec3(1, 0, 0);
    body(bell);
    frames(100);
    EXPECT_NEAR(bell.transform().position().y, 0.5f, 0.05f);
    EXPECT_NEAR(bell.transform().position().x, 0.0f, 0.05f);
    RaycastHit hit;
    ASSERT_TRUE(phys().raycast(Vec3(1, 5, 0), Vec3(0, -1, 0), 10, kAllLayers, &hit));
    EXPECT_EQ(hit.collider, &right);
    ASSERT_TRUE(phys().raycast(Vec3(-1, 5, 0), Vec3(0, -1, 0), 10, kAllLayers, &hit));
    EXPECT_EQ(hit.collider, &left);
    // Taking the body away leaves two static spheres where it lay.
    bell.getComponent<Rigidbody>()->setEnabled(false);
    ASSERT_TRUE(phys().raycast(Vec3(1, 5, 0), Vec3(0, -1, 0), 10, kAllLayers, &hit));
    EXPECT_EQ(hit.collider, &right);
    EXPECT_NEAR(hit.point.y, 1.0f, 0.06f);
}

TEST_F(RigidbodyTest, MoreRestingContactsThanThePoolsHoldStillRest) {
    // Every ball on the floor is a touching pair with a manifold of its own: past the pool's size
    // Bullet must go on with heap-allocated ones rather than let balls fall through.
    SceneObject& floor = make("Floor", Vec3(0, -0.5f, 0));
    box(floor, Vec3(60, 1, 60));
    const int count = kManifoldPoolSize + 44;
    std::vector<SceneObject*> balls;
    for (int i = 0; i < count; ++i) {
        SceneObject& ball = make("Ball" + std::to_string(i), Vec3(-25 + (i % 20) * 2.5f, 0.6f, -25 + (i / 20) * 2.5f));
        sphere(ball, 0.5f);
        body(ball);
        balls.push_back(&ball);
    }
    frames(100);
    for (SceneObject* ball : balls) ASSERT_NEAR(ball->transform().position().y, 0.5f, 0.05f) << ball->name();
}

}  // namespace
}  // namespace velmora::test
