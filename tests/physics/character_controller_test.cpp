// The character controller: stopped by walls with a hit hook for each, walking up gentle slopes
// and low steps but not steep faces or high steps, and sliding down a face steeper than its
// slope limit.
#include "physics_test_support.h"

namespace velmora::test {
namespace {

struct HitLog : Component {
    std::vector<ControllerHit> hits;
    void onControllerHit(const ControllerHit& hit) override { hits.push_back(hit); }
};

class CharacterControllerTest : public PhysicsTest {
protected:
    void SetUp() override {
        SceneObject& floor = make("Floor", Vec3(0, -0.5f, 0));
        box(floor, Vec3(40, 1, 40));
        player_ = &make("Player", Vec3(0, 0.05f, 0));
        cc_ = player_->addComponent<CharacterController>();
        cc_->center = Vec3(0, 1, 0);  // radius 0.5, height 2: the object's position is the feet
        cc_->refresh();
        log_ = player_->addComponent<HitLog>();
    }
    // A 20 x 10 ramp at `degrees` whose surface meets the floor at x = 2 and rises along +X.
    SceneObject& ramp(float degrees) {
        const float a = glm::radians(degrees);
        SceneObject& r = make("Ramp", Vec3(2 + 0.5f * std::sin(a), -0.5f * std::cos(a), 0));
        r.transform().setRotation(quatFromEulerDegrees(Vec3(0, 0, degrees)));
        box(r, Vec3(20, 1, 10));
        return r;
    }
    // Moves by `step` per frame for `n` frames, with the fall of a grounded game character
    // (1 m/s, what is left of gravity after landing).
    void walk(const Vec3& step, int n) {
        for (int i = 0; i < n; ++i) {
            cc_->move(step + Vec3(0, -0.02f, 0));
            frames(1);
        }
    }
    SceneObject* player_ = nullptr;
    CharacterController* cc_ = nullptr;
    HitLog* log_ = nullptr;
};

TEST_F(CharacterControllerTest, StoppedByAWallWithAHitForIt) {
    SceneObject& wall = make("Wall", Vec3(3, 2, 0));
    box(wall, Vec3(1, 4, 10));
    walk(Vec3(0.1f, 0, 0), 60);
    const Vec3 p = player_->transform().position();
    EXPECT_LE(p.x, 2.0f);  // the face at 2.5 less the radius
    EXPECT_GT(p.x, 1.9f);
    EXPECT_NEAR(p.y, 0.0f, 0.05f);
    EXPECT_TRUE(cc_->isGrounded());
    EXPECT_TRUE(cc_->collisionFlags() & kControllerSides);

    const ControllerHit* wallHit = nullptr;
    for (const ControllerHit& h : log_->hits)
        if (h.object == &wall) wallHit = &h;
    ASSERT_NE(wallHit, nullptr);
    EXPECT_EQ(wallHit->collider, wall.getComponent<BoxCollider>());
    EXPECT_NEAR(wallHit->normal.x, -1.0f, 1e-3f);
    EXPECT_NEAR(wallHit->point.x, 2.5f, 1e-2f);
    EXPECT_NEAR(wallHit->moveDirection.x, 1.0f, 1e-3f);
    EXPECT_GT(wallHit->moveLength, 0.0f);
    // Sliding along the wall: the motion into it is lost, the rest is kept.
    const float z0 = player_->transform().position().z;
    walk(Vec3(0.1f, 0, 0.1f), 10);
    EXPECT_NEAR(player_->transform().position().z - z0, 1.0f, 0.05f);
    EXPECT_LE(player_->transform().position().x, 2.0f);
    // A wall moved into the controller pushes it out on its next move.
    wall.transform().setPosition(Vec3(2.7f, 2, 0));  // its face now at 2.2, inside the capsule
    cc_->move(Vec3(0, -0.02f, 0));
    EXPECT_LE(player_->transform().position().x, 1.7f + 1e-3f);
    EXPECT_GT(player_->transform().position().x, 1.6f);
}

TEST_F(CharacterControllerTest, ClimbsGentleSlopesAndLowStepsOnly) {
    struct Case {
        const char* what;
        float rampDegrees;  // 0: a step instead
        float stepHeight;
        bool climbs;
    };
    const Case cases[] = {
        {"ramp at 20 degrees", 20, 0, true},
        {"ramp at 60 degrees", 60, 0, false},
        {"step of 0.2", 0, 0.2f, true},
        {"step of 0.5", 0, 0.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneObject* obstacle = nullptr;
        if (c.rampDegrees > 0) {
            obstacle = &ramp(c.rampDegrees);
        } else {
            obstacle = &make("Step", Vec3(7, c.stepHeight * 0.5f, 0));
            box(*obstacle, Vec3(10, c.stepHeight, 10));
        }
        player_->transform().setPosition(Vec3(0, 0.05f, 0));
        walk(Vec3(0, 0, 0), 5);
        walk(Vec3(0.1f, 0, 0), 60);
        const Vec3 p = player_->transform().position();
        if (c.climbs) {
            EXPECT_GT(p.x, 4.0f);
            EXPECT_GT(p.y, c.rampDegrees > 0 ? 0.5f : c.stepHeight - 0.05f);
            EXPECT_TRUE(cc_->isGrounded());
        } else {
            EXPECT_LT(p.x, 2.0f);
            EXPECT_LT(p.y, 0.35f);  // no higher than one step offset
        }
        engine().world().destroy(*obstacle);
        frames(1);
    }
}

TEST_F(CharacterControllerTest, SlidesDownAFaceSteeperThanItsSlopeLimit) {
    ramp(60);
    player_->transform().setPosition(Vec3(3.5f, 4, 0));  // above the face, which is at y = 2.6 here
    bool slid = false;
    float lastX = 3.5f;
    for (int i = 0; i < 100; ++i) {
        cc_->move(Vec3(0, -0.1f, 0));
        frames(1);
        const float x = player_->transform().position().x;
        if (x < lastX - 0.01f) {
            slid = true;
            EXPECT_FALSE(cc_->isGrounded()) << "on the steep face at x = " << x;
        }
        lastX = x;
    }
    EXPECT_TRUE(slid);
    // Down at the foot of the face, standing on the floor.
    const Vec3 p = player_->transform().position();
    EXPECT_LT(p.x, 2.0f);
    EXPECT_NEAR(p.y, 0.0f, 0.05f);
    EXPECT_TRUE(cc_->isGrounded());

    // The same face is walkable for a controller whose limit is above 60 degrees.
    cc_->slopeLimit = 70;
    player_->transform().setPosition(Vec3(3.5f, 4, 0));
    for (int i = 0; i < 30; ++i) {
        cc_->move(Vec3(0, -0.1f, 0));
        frames(1);
    }
    EXPECT_TRUE(cc_->isGrounded());
    EXPECT_NEAR(player_->transform().position().x, 3.5f, 0.05f);
}

}  // namespace
}  // namespace velmora::test

namespace velmora::test {
namespace {

// What the walking character's components read from the physics layer: the tag and name of what
// the controller ran into, the tag of trigger zones it walks through (on both sides of the
// contact), and the tag and point of the ground straight below.
TEST_F(CharacterControllerTest, HitsTriggersAndTheGroundBelowCarryTheirTags) {
    SceneObject& step = make("Step3", Vec3(3, 0.5f, 0));
    step.setTag("Wall");
    box(step, Vec3(1, 1, 4));
    SceneObject& zone = make("Goal", Vec3(0, 1, 3));
    zone.setTag("Fail");
    box(zone, Vec3(2, 2, 1), true);
    std::vector<std::string> contacts;
    auto* mine = player_->addComponent<ContactLog>();
    mine->out = &contacts;
    auto* theirs = zone.addComponent<ContactLog>();
    theirs->out = &contacts;
    std::vector<std::string> tags;
    mine->react = [&](Collider& other, bool enter) {
        if (enter) tags.push_back(other.object().tag());
    };

    walk(Vec3(0.1f, 0, 0), 40);
    const ControllerHit* stepHit = nullptr;
    for (const ControllerHit& h : log_->hits)
        if (h.object == &step) stepHit = &h;
    ASSERT_NE(stepHit, nullptr);
    EXPECT_EQ(stepHit->object->name(), "Step3");
    EXPECT_EQ(stepHit->object->tag(), "Wall");
    EXPECT_NEAR(stepHit->normal.x, -1.0f, 1e-3f);
    EXPECT_NEAR(stepHit->point.x, 2.5f, 1e-2f);

    player_->transform().setPosition(Vec3(0, 0.05f, 0));
    walk(Vec3(0, 0, 0.1f), 40);
    EXPECT_EQ(tags, std::vector<std::string>{"Fail"});
    EXPECT_EQ(std::count(contacts.begin(), contacts.end(), "Goal enter:Player"), 1);

    RaycastHit below;
    ASSERT_TRUE(phys().raycast(Vec3(3, 6, 0), Vec3(0, -1, 0), kMaxRayDistance, kDefaultRaycastLayers, &below));
    EXPECT_EQ(below.object->tag(), "Wall");
    EXPECT_NEAR(below.point.y, 1.0f, 1e-3f);
    EXPECT_NEAR(below.distance, 5.0f, 1e-3f);
}

}  // namespace
}  // namespace velmora::test
