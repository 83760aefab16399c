// The limb goals: IKControl sets all four to their targets with full weights, skips a target
// left empty, drops only the right hand's weights when inactive, and does nothing while the
// player's animator is disabled; IKLimbs moves the limb objects onto the goals.
#include "kit/ik_control.h"
#include "kit_fixture.h"
#include "platform/anim/animator.h"

namespace velmora::test {
namespace {

class IKTest : public KitTest {
protected:
    void SetUp() override {
        writeAsset("animators/Rig.json", R"({"layers": [{"name": "Base", "ikPass": true, "states": [{"name": "Idle"}]}]})");
        loadScene("Seek", R"({"objects": [
            {"name": "Player", "components": [
                {"type": "Animator", "fields": {"controller": "animators/Rig.json"}},
                {"type": "IKControl", "fields": {"ikActive": true, "player": "/Player", "IKPoints": {
                    "leftHand": "/Targets/LH", "rightHand": "/Targets/RH", "leftFoot": "/Targets/LF", "rightFoot": null}}},
                {"type": "IKLimbs", "fields": {"leftHand": "/Player/LeftHand"}}],
             "children": [{"name": "LeftHand", "position": [-0.5, 1, 0]}]},
            {"name": "Targets", "children": [
                {"name": "LH", "position": [-1, 2, 0], "rotation": [0, 90, 0]}, {"name": "RH", "position": [1, 2, 0]},
                {"name": "LF", "position": [-0.3, 0, 0.5]}]}]})");
        anim = at("/Player").getComponent<Animator>();
        ik = at("/Player").getComponent<IKControl>();
    }
    Animator* anim = nullptr;
    IKControl* ik = nullptr;
};

TEST_F(IKTest, GoalsFollowTheTargetsAndOnlyTheRightHandIsDroppedWhenInactive) {
    EXPECT_EQ(ik->animator.get(), anim);  // taken on creation
    frames(1);
    EXPECT_EQ(anim->ikGoal(IKGoal::LeftHand).position, Vec3(-1, 2, 0));
    EXPECT_EQ(anim->ikGoal(IKGoal::RightHand).position, Vec3(1, 2, 0));
    EXPECT_EQ(anim->ikGoal(IKGoal::LeftFoot).position, Vec3(-0.3f, 0, 0.5f));
    EXPECT_EQ(anim->ikGoal(IKGoal::RightFoot).position, Vec3(0));  // no target: left as it was
    for (IKGoal g : {IKGoal::LeftHand, IKGoal::RightHand, IKGoal::LeftFoot, IKGoal::RightFoot}) {
        EXPECT_EQ(anim->ikGoal(g).positionWeight, 1);
        EXPECT_EQ(anim->ikGoal(g).rotationWeight, 1);
    }
    EXPECT_GT(std::abs(glm::dot(anim->ikGoal(IKGoal::LeftHand).rotation, quatFromEulerDegrees(Vec3(0, 90, 0)))), 0.9999f);
    // The limb object stands on its goal.
    EXPECT_LT(glm::distance(at("/Player/LeftHand").transform().position(), Vec3(-1, 2, 0)), 1e-4f);

    ik->ikActive = false;
    at("/Targets/LH").transform().setPosition(Vec3(5, 5, 5));
    frames(1);
    EXPECT_EQ(anim->ikGoal(IKGoal::RightHand).positionWeight, 0);
    EXPECT_EQ(anim->ikGoal(IKGoal::RightHand).rotationWeight, 0);
    EXPECT_EQ(anim->ikGoal(IKGoal::LeftHand).positionWeight, 1);
    EXPECT_EQ(anim->ikGoal(IKGoal::LeftHand).position, Vec3(-1, 2, 0));  // no longer followed

    // A disabled animator on the player: nothing is set, not even the weights dropped.
    anim->setIKPositionWeight(IKGoal::RightHand, 1);
    anim->setEnabled(false);
    ik->onIK(0);
    EXPECT_EQ(anim->ikGoal(IKGoal::RightHand).positionWeight, 1);
}

}  // namespace
}  // namespace velmora::test
