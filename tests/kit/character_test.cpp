// The walking character: no momentum on the ground, the horizontal speed kept in the air, a
// jump of 8 brought to 0 by gravity 20 in 0.4 s, the slide on a steep "Wall" face only (and not
// after leaving it), and one "Step3" effect at a time for 1.9 s.
#include "kit/controller.h"
#include "kit_fixture.h"
#include "platform/physics/character_controller.h"

namespace velmora::test {
namespace {

class CharacterTest : public KitTest {
protected:
    void SetUp() override {
        writeAsset("prefabs/Heal.json", R"({"root": {"name": "Heal", "position": [0, 0.5, 0]}})");
        loadScene("Seek", R"({"objects": [
            {"name": "Floor", "tag": "Ground", "position": [0, -0.5, 0], "components": [
                {"type": "BoxCollider", "fields": {"size": [80, 1, 80]}}]},
            {"name": "Player", "tag": "Player", "components": [
                {"type": "CharacterController", "fields": {"center": [0, 1, 0]}},
                {"type": "Controller", "fields": {"healFX": "prefabs/Heal.json"}}],
             "children": [{"name": "FXPos", "position": [0, 2, 0]}]}]})");
        player = &at("/Player");
        c = player->getComponent<Controller>();
        frames(5);  // settle on the floor
    }
    Input& in() { return engine.input(); }
    SceneObject* player = nullptr;
    Controller* c = nullptr;
};

TEST_F(CharacterTest, WalksWithoutMomentumAndKeepsItsSpeedInTheAir) {
    ASSERT_TRUE(c->con->isGrounded());
    in().setAxis("Horizontal", 1);
    frames(10);
    EXPECT_NEAR(c->moveDirection.x, 6, 1e-4f);
    EXPECT_GT(glm::dot(player->transform().forward(), Vec3(1, 0, 0)), 0.999f);
    in().setAxis("Horizontal", 0);
    const float x = player->transform().position().x;
    frames(1);
    EXPECT_EQ(c->moveDirection.x, 0);
    EXPECT_NEAR(player->transform().position().x, x, 1e-3f);

    // Jump while walking, then let go of the stick in the air: the speed stays until landing.
    in().setAxis("Vertical", 1);
    in().setButton("Jump", true);
    frames(2);
    in().setButton("Jump", false);
    in().setAxis("Vertical", 0);
    frames(10);
    EXPECT_FALSE(c->con->isGrounded());
    EXPECT_NEAR(c->moveDirection.z, 6, 1e-4f);
}

TEST_F(CharacterTest, AJumpOfEightIsBroughtToZeroByGravityInFourTenths) {
    in().setButton("Jump", true);
    frames(1);
    in().setButton("Jump", false);
    EXPECT_NEAR(c->moveDirection.y, 8 - 20 * 0.02f, 1e-4f);
    const float y0 = player->transform().position().y;
    frames(19);  // 0.4 s after the jump's frame
    EXPECT_NEAR(c->moveDirection.y, 0, 1e-4f);
    // The top of the jump: 8 * 0.4 - 20 * 0.4^2 / 2 = 1.6, less the first frame's share.
    EXPECT_NEAR(player->transform().position().y - y0, 1.6f - 0.16f, 0.1f);
    frames(40);
    EXPECT_TRUE(c->con->isGrounded());
}

TEST_F(CharacterTest, ASteepFaceSlidesTheCharacterOnlyWhenTaggedWallAndOnlyWhileTouched) {
    for (const char* tag : {"Wall", "Untagged"}) {
        SCOPED_TRACE(tag);
        // A 70 degree face rising along +x from x = 2.
        SceneObject& face = place("Face", Vec3(2 + 0.5f * std::sin(glm::radians(70.0f)), -0.5f * std::cos(glm::radians(70.0f)), 0), tag);
        face.transform().setRotation(quatFromEulerDegrees(Vec3(0, 0, 70)));
        auto* box = face.addComponent<BoxCollider>();
        box->size = Vec3(20, 1, 10);
        box->refresh();
        player->transform().setPosition(Vec3(3.2f, 3.5f, 0));  // against the face, above the floor
        c->hitNormal = Vec3(0);
        bool slid = false;
        for (int i = 0; i < 60; ++i) {
            frames(1);
            slid = slid || c->isOnSlope;
        }
        EXPECT_EQ(slid, std::string(tag) == "Wall");
        // Down on the floor, away from the face: no push is left over.
        player->transform().setPosition(Vec3(-10, 0.05f, 0));
        frames(3);
        const Vec3 rest = player->transform().position();
        frames(30);
        EXPECT_FALSE(c->isOnSlope);
        EXPECT_NEAR(glm::distance(player->transform().position(), rest), 0, 1e-3f);
        engine.destroy(face);
        frames(1);
    }
}

TEST_F(CharacterTest, BumpingStep3ShowsOneEffectAtATimeForNineteenTenths) {
    SceneObject& step = place("Step3", Vec3(2, 0.5f, 0), "Wall");
    auto* box = step.addComponent<BoxCollider>();
    box->size = Vec3(1, 1, 4);
    box->refresh();
    // Each frame: the live effects under FXPos (a removed one is gone at the end of its frame).
    auto live = [&] {
        int n = 0;
        for (const auto& ch : at("/Player/FXPos").children()) n += !ch->destroyQueued();
        return n;
    };
    in().setAxis("Horizontal", 1);  // walk into it and keep pushing
    std::vector<std::pair<Handle, int>> shown;  // effect (a handle: memory may be reused), frames it was live
    for (int frame = 0; frame < 300; ++frame) {
        frames(1);
        ASSERT_LE(live(), 1) << "frame " << frame;
        if (SceneObject* f = c->fx.get(); f && !f->destroyQueued()) {
            if (shown.empty() || !(shown.back().first == f->handle())) shown.push_back({f->handle(), 0});
            ++shown.back().second;
        }
    }
    ASSERT_GE(shown.size(), 2u);  // bumped again after each one went
    EXPECT_NEAR(shown[0].second * 0.02f, Controller::kHealSeconds, 0.021f);
    EXPECT_NEAR(shown[1].second * 0.02f, Controller::kHealSeconds, 0.021f);
    EXPECT_EQ(c->fx->transform().localPosition(), Vec3(0, 0.5f, 0));  // the template's own placement
    in().setAxis("Horizontal", -1);
    frames(100);
    EXPECT_EQ(live(), 0);
    EXPECT_FALSE(c->isHealing);
}

}  // namespace
}  // namespace velmora::test
