// Trigger contacts: one onTriggerEnter when a contact begins and one onTriggerExit when it ends,
// to every component of both objects, delivered after the step; contacts that end because a side
// leaves the world; pairs that make no contact; colliders that follow moved transforms.
#include "physics_test_support.h"

namespace velmora::test {
namespace {

class TriggerContactTest : public PhysicsTest {
protected:
    // A static trigger box at the origin and a kinematic sphere to the left of it.
    void SetUp() override {
        zone_ = &make("Zone", Vec3(0));
        zoneTrigger_ = &box(*zone_, Vec3(2), true);
        zone_->addComponent<ContactLog>()->out = &log_;
        zone_->addComponent<ContactLog>()->out = &log_;  // every component hears it
        mover_ = &make("Mover", Vec3(-5, 0, 0));
        moverCollider_ = &sphere(*mover_, 0.5f);
        body(*mover_, true);
        mover_->addComponent<ContactLog>()->out = &log_;
    }
    SceneObject* zone_ = nullptr;
    SceneObject* mover_ = nullptr;
    BoxCollider* zoneTrigger_ = nullptr;
    SphereCollider* moverCollider_ = nullptr;
};

TEST_F(TriggerContactTest, EnterOnceWhileInsideThenExitOnce) {
    std::vector<int> enterFrames, exitFrames;
    // Walk the sphere through the zone, 0.3 per frame (a physics step per frame).
    for (int f = 0; f < 40; ++f) {
        const size_t before = log_.size();
        mover_->transform().setPosition(Vec3(-5 + 0.3f * f, 0, 0));
        frames(1);
        for (size_t i = before; i < log_.size(); ++i) {
            if (log_[i].find(" enter:") != std::string::npos) enterFrames.push_back(f);
            else exitFrames.push_back(f);
        }
    }
    const std::vector<std::string> expected = {"Zone enter:Mover", "Zone enter:Mover", "Mover enter:Zone",
                                               "Zone exit:Mover",  "Zone exit:Mover",  "Mover exit:Zone"};
    EXPECT_EQ(log_, expected);
    // Touching while |x| < 1.5: from x = -1.4 (frame 12) until x = 1.3 (frame 21).
    ASSERT_EQ(enterFrames, std::vector<int>({12, 12, 12}));
    ASSERT_EQ(exitFrames, std::vector<int>({22, 22, 22}));
    EXPECT_EQ(phys().triggerContactCount(), 0u);
}

TEST_F(TriggerContactTest, HooksRunAfterTheStepWithPosesWrittenBack) {
    // A dynamic sphere falls into the zone; when the hook runs, the step that found the contact
    // is over and the body's pose is already on its transform.
    Rigidbody* rb = mover_->getComponent<Rigidbody>();
    rb->isKinematic = false;
    rb->refresh();
    mover_->transform().setPosition(Vec3(0, 3, 0));
    float yInHook = 0, yAfterFrame = 0;
    uint64_t stepInHook = 0;
    bool rayHitInHook = false;
    zone_->getComponent<ContactLog>()->react = [&](Collider& other, bool enter) {
        if (!enter) return;
        yInHook = other.object().transform().position().y;
        stepInHook = phys().stepCount();
        // Bullet is not stepping: queries and world changes are allowed here.
        rayHitInHook = phys().raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), 20, kAllLayers, nullptr, TriggerHits::Ignore);
    };
    uint64_t stepsBefore = 0;
    for (int f = 0; f < 100 && stepInHook == 0; ++f) {
        stepsBefore = phys().stepCount();
        frames(1);
        yAfterFrame = mover_->transform().position().y;
    }
    ASSERT_NE(stepInHook, 0u);
    EXPECT_EQ(stepInHook, stepsBefore + 1);
    EXPECT_LT(yInHook, 1.5f);
    EXPECT_FLOAT_EQ(yInHook, yAfterFrame);  // the pose of the finished step
    EXPECT_TRUE(rayHitInHook);
}

TEST_F(TriggerContactTest, LeavingTheWorldEndsTheContactForTheSideThatStays) {
    mover_->transform().setPosition(Vec3(0));
    frames(1);
    ASSERT_EQ(log_.size(), 3u);
    log_.clear();

    // Deactivating the mover: the zone hears the exit at once; the mover, going away, does not.
    mover_->setActive(false);
    EXPECT_EQ(log_, std::vector<std::string>({"Zone exit:Mover", "Zone exit:Mover"}));
    frames(2);
    EXPECT_EQ(log_.size(), 2u);

    // Back in the world: a new contact.
    log_.clear();
    mover_->setActive(true);
    frames(1);
    EXPECT_EQ(log_.size(), 3u);

    // Destroyed: the exit comes when it leaves at the end of the frame, and nothing dangles.
    log_.clear();
    engine().world().destroy(*mover_);
    frames(3);
    EXPECT_EQ(log_, std::vector<std::string>({"Zone exit:Mover", "Zone exit:Mover"}));
    EXPECT_EQ(phys().triggerContactCount(), 0u);
}

TEST_F(TriggerContactTest, HooksThatTakeASideOutKeepEnterBeforeExit) {
    // A hook (the mover's or the zone's) deactivates the mover on entering. No component may
    // hear an exit before its enter; the zone hears both; the leaving mover hears no exit.
    for (bool zoneDisables : {false, true}) {
        SCOPED_TRACE(zoneDisables);
        log_.clear();
        mover_->setActive(true);
        mover_->transform().setPosition(Vec3(-5, 0, 0));
        frames(1);
        ContactLog* actor = (zoneDisables ? zone_ : mover_)->getComponent<ContactLog>();
        actor->react = [&](Collider& other, bool enter) {
            if (enter) mover_->setActive(false);
        };
        mover_->transform().setPosition(Vec3(0));
        frames(1);
        actor->react = nullptr;
        int zoneBalance = 0, zoneEnters = 0, moverBalance = 0;
        for (const std::string& line : log_) {
            const bool enter = line.find(" enter:") != std::string::npos;
            int& balance = line.rfind("Zone", 0) == 0 ? zoneBalance : moverBalance;
            balance += enter ? 1 : -1;
            if (enter && &balance == &zoneBalance) ++zoneEnters;
            EXPECT_GE(balance, 0) << line;
        }
        EXPECT_EQ(zoneEnters, 2);  // the zone's collider is older: it hears the enter first
        EXPECT_EQ(zoneBalance, 0);
        EXPECT_LE(moverBalance, 1);
        EXPECT_EQ(phys().triggerContactCount(), 0u);
    }
}

TEST_F(TriggerContactTest, PairsThatMakeNoContact) {
    // Without a body on either side, or without a trigger, there is nothing to report.
    SceneObject& staticSolid = make("StaticSolid", Vec3(0));
    sphere(staticSolid, 0.5f);
    SceneObject& staticTrigger = make("StaticTrigger", Vec3(-0.9f, 0, 0));
    sphere(staticTrigger, 0.5f, true);
    staticTrigger.addComponent<ContactLog>()->out = &log_;
    // Solid against solid, even with a body.
    zoneTrigger_->isTrigger = false;
    zoneTrigger_->refresh();
    mover_->transform().setPosition(Vec3(0.5f, 0, 0));
    frames(2);
    EXPECT_TRUE(log_.empty()) << log_.front();
    EXPECT_EQ(phys().triggerContactCount(), 0u);
}

TEST_F(TriggerContactTest, CollidersFollowObjectsMovedByTheirTransform) {
    // The zone is under a parent; moving the parent (as a tween would) carries the trigger onto
    // the resting mover. Scaling the zone up does it too.
    mover_->transform().setPosition(Vec3(4, 0, 0));
    SceneObject& parent = make("Parent", Vec3(0));
    zone_->setParent(&parent);
    frames(1);
    ASSERT_TRUE(log_.empty());
    parent.transform().setPosition(Vec3(3.5f, 0, 0));
    frames(1);
    EXPECT_EQ(log_.size(), 3u);
    parent.transform().setPosition(Vec3(0));
    frames(1);
    EXPECT_EQ(log_.size(), 6u);
    zone_->transform().setLocalScale(Vec3(4));  // half extent 4 reaches the sphere at x = 4
    frames(1);
    EXPECT_EQ(log_.size(), 9u);
}

TEST_F(TriggerContactTest, ATriggerMovedOntoASleepingBodyStillReports) {
    // A crate resting on a floor falls asleep; a trigger spot slid over it (as by a tween) must
    // still find it, and leave it again.
    SceneObject& floor = make("Floor", Vec3(0, -0.5f, 0));
    box(floor, Vec3(20, 1, 20));
    SceneObject& crate = make("Crate", Vec3(6, 0.5f, 0));
    box(crate, Vec3(1));
    Rigidbody& rb = body(crate);
    crate.addComponent<ContactLog>()->out = &log_;
    frames(200);
    ASSERT_TRUE(rb.isSleeping());
    log_.clear();
    zone_->transform().setPosition(Vec3(6, 1, 0));
    frames(1);
    EXPECT_EQ(log_.size(), 3u);
    zone_->transform().setPosition(Vec3(0, 1, 0));
    frames(1);
    EXPECT_EQ(log_.size(), 6u);
}

}  // namespace
}  // namespace velmora::test
