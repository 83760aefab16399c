// The dragon's decisions by height and distance (the bounds exactly), a flying dragon over the
// ground and over no ground, the running dragon's attack, and the Stealth state hook.
#include "kit/dragon_ai.h"
#include "kit/stealth.h"
#include "kit_fixture.h"
#include "platform/anim/animator.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_surface.h"
#include "platform/physics/collider.h"
#include "platform/render/particle_system.h"

namespace velmora::test {
namespace {

TEST(DragonDecision, FlyingDragonByHeightThenByDistance) {
    struct Case {
        float height, fly, land, remaining, stopping;
        DragonMove move;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {inf, 4, 2, 9, 1, DragonMove::Fly},       // no ground ever measured
        {4.01f, 4, 2, 0, 1, DragonMove::Fly},
        {4, 4, 2, 0, 1, DragonMove::None},         // exactly 4: neither flying nor landing
        {3.99f, 4, 2, 0, 1, DragonMove::Land},
        {2.01f, 4, 2, 0, 1, DragonMove::Land},
        {2, 4, 2, 0, 1, DragonMove::None},         // exactly LandHeight
        {1.99f, 4, 2, 0.5f, 1, DragonMove::FlameAttack},
        {0, 4, 2, 3, 1, DragonMove::Run},
        {0, 4, 2, 1, 1, DragonMove::None},         // remaining equal to stopping: nothing
        {3.5f, 3, 2, 0, 1, DragonMove::None},      // between a FlyHeight below 4 and 4
        {5, 6, 2, 0, 1, DragonMove::Fly},          // above 4 flies whatever FlyHeight says
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "height " << c.height << " fly " << c.fly << " remaining " << c.remaining);
        EXPECT_EQ(flyingDragonMove(c.height, c.fly, c.land, c.remaining, c.stopping), c.move);
    }
}

TEST(DragonDecision, RunningDragonAttacksAlreadyAtEquality) {
    EXPECT_EQ(runningDragonMove(0.5f, 1), DragonMove::BasicAttack);
    EXPECT_EQ(runningDragonMove(1, 1), DragonMove::BasicAttack);
    EXPECT_EQ(runningDragonMove(1.01f, 1), DragonMove::Run);
}

class DragonTest : public KitTest {
protected:
    void SetUp() override {
        writeAsset("animators/Dragon.json", R"({
            "parameters": [{"name": "StealthAttack", "type": "bool", "default": true}],
            "layers": [{"name": "Base", "defaultState": "Idle", "states": [
                {"name": "Idle"}, {"name": "Fly Forward"}, {"name": "Land"}, {"name": "Flame Attack"},
                {"name": "Run"}, {"name": "Basic Attack", "hooks": [{"type": "Stealth"}]}]}]})");
        loadScene("Seek", R"({"objects": [
            {"name": "Ground", "tag": "Ground", "position": [0, -0.5, 0], "components": [
                {"type": "BoxCollider", "fields": {"size": [60, 1, 60]}},
                {"type": "NavSurface", "fields": {"size": [60, 1, 60]}}]},
            {"name": "Target", "tag": "Player", "position": [0, 0, 20]},
            {"name": "Dragon", "position": [0, 0, 0], "components": [
                {"type": "Animator", "fields": {"controller": "animators/Dragon.json"}},
                {"type": "NavAgent", "fields": {"stoppingDistance": 3, "acceleration": 0}},
                {"type": "DragonAI", "fields": {"curTarget": "/Target", "Flame": "/Dragon/Flame"}}],
             "children": [{"name": "Flame", "components": [{"type": "ParticleSystem"}]}]}]})");
        dragon = engine.world().findByPath("/Dragon")->getComponent<DragonAI>();
        agent = dragon->getComponent<NavAgent>();
    }
    std::string state() { return dragon->getComponent<Animator>()->currentStateName(); }
    bool flameOn() { return engine.world().findByPath("/Dragon/Flame")->activeSelf(); }
    DragonAI* dragon = nullptr;
    NavAgent* agent = nullptr;
};

TEST_F(DragonTest, FlyingDragonFliesHighLandsInTheBandThenRunsAndBreathesFire) {
    dragon->CanFLy = true;
    frames(1);
    EXPECT_TRUE(dragon->anim);
    EXPECT_TRUE(dragon->agent);
    EXPECT_FALSE(flameOn());  // put out on start
    agent->baseOffset = 8;
    frames(5);
    EXPECT_NEAR(dragon->height, 8, 0.1f);
    EXPECT_EQ(state(), "Fly Forward");
    EXPECT_EQ(agent->speed, 5);
    EXPECT_NEAR(agent->destination.z, 20, 1e-3f);
    agent->baseOffset = 3;
    frames(5);
    EXPECT_EQ(state(), "Land");
    agent->baseOffset = 0;
    frames(5);
    EXPECT_EQ(state(), "Run");
    EXPECT_EQ(agent->speed, 7);
    EXPECT_FALSE(flameOn());
    // Run until the agent has arrived within its stopping distance of the target: fire.
    for (int i = 0; i < 400 && state() != "Flame Attack"; ++i) frames(1);
    EXPECT_EQ(state(), "Flame Attack");
    EXPECT_TRUE(flameOn());
    EXPECT_TRUE(dragon->Flame->isEmitting());
    EXPECT_LT(agent->remainingDistance, agent->stoppingDistance);
    // The target runs off: back to running, flame out.
    engine.world().findByPath("/Target")->transform().setPosition(Vec3(0, 0, -20));
    frames(5);
    EXPECT_EQ(state(), "Run");
    EXPECT_FALSE(flameOn());
}

TEST_F(DragonTest, OverNoGroundTheLastHeightStandsAndWithoutTargetNothingIsDecided) {
    dragon->CanFLy = true;
    engine.world().findByPath("/Ground")->setTag("Untagged");
    frames(10);
    EXPECT_TRUE(std::isinf(dragon->height));
    EXPECT_EQ(state(), "Fly Forward");
    engine.world().findByPath("/Ground")->setTag("Ground");
    frames(5);
    EXPECT_NEAR(dragon->height, 0, 0.2f);
    engine.world().findByPath("/Ground")->setTag("Untagged");
    agent->baseOffset = 8;
    frames(5);
    EXPECT_NEAR(dragon->height, 0, 0.2f);  // kept from the last "Ground" below
    // Without a target the dragon decides nothing: the last animation and speed stay.
    dragon->curTarget.reset();
    const std::string last = state();
    const float speed = agent->speed;
    engine.world().findByPath("/Ground")->setTag("Ground");
    frames(20);
    EXPECT_EQ(state(), last);
    EXPECT_EQ(agent->speed, speed);
}

TEST_F(DragonTest, RunningDragonRunsThenAttacksAndTheStealthStateResetsItsFlag) {
    Animator* anim = dragon->getComponent<Animator>();
    frames(5);
    EXPECT_EQ(state(), "Run");
    EXPECT_EQ(agent->speed, 7);
    EXPECT_TRUE(anim->getBool("StealthAttack"));
    for (int i = 0; i < 400 && state() != "Basic Attack"; ++i) frames(1);
    EXPECT_EQ(state(), "Basic Attack");
    EXPECT_FALSE(anim->getBool("StealthAttack"));  // set false on entering the state
    // Entering it again while false leaves it false.
    anim->play("Idle");
    anim->play("Basic Attack");
    EXPECT_FALSE(anim->getBool("StealthAttack"));
}

}  // namespace
}  // namespace velmora::test
