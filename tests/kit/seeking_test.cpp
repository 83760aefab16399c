// The seekers: which object AILookUpdated and FlyAI choose (tags in order, radius, ties), when
// they give a target up and search again, arrival at exactly `range`, and a frozen clock.
#include "kit/ai_look_updated.h"
#include "kit/fly_ai.h"
#include "kit/smooth_look_at.h"
#include "kit_fixture.h"

namespace velmora::test {
namespace {

using SeekingTest = KitTest;

TEST_F(SeekingTest, AILookUpdatedChoosesPerTagFromTheFullRadiusEachTime) {
    struct Case {
        const char* what;
        std::vector<std::string> tags;
        float distance;
        std::vector<std::tuple<const char*, const char*, float>> objects;  // name, tag, x
        const char* chosen;  // nullptr: none
    };
    const Case cases[] = {
        {"nearest of one tag", {"Enemy"}, 1000, {{"Far", "Enemy", 30}, {"Near", "Enemy", 10}}, "Near"},
        {"a later tag within the radius wins though farther", {"A", "B"}, 1000, {{"A50", "A", 50}, {"B80", "B", 80}}, "B80"},
        {"a later tag with nothing in range keeps the earlier", {"A", "B"}, 60, {{"A50", "A", 50}, {"B80", "B", 80}}, "A50"},
        {"only strictly nearer than Distance", {"Enemy"}, 50, {{"At50", "Enemy", 50}}, nullptr},
        {"tags compare exactly", {"Enemy"}, 1000, {{"Lower", "enemy", 5}}, nullptr},
        {"equal distances keep the first found", {"Enemy"}, 1000, {{"First", "Enemy", 20}, {"Second", "Enemy", -20}}, "First"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        loadScene("Seek", R"({"objects": []})");
        SceneObject& seeker = place("Seeker", Vec3(0));
        auto* ai = seeker.addComponent<AILookUpdated>();
        ai->TargetTag = c.tags;
        ai->Distance = c.distance;
        for (auto& [name, tag, x] : c.objects) place(name, Vec3(x, 0, 0), tag);
        frames(1);
        if (c.chosen) {
            ASSERT_TRUE(ai->target);
            EXPECT_EQ(ai->target->name(), c.chosen);
        } else {
            EXPECT_FALSE(ai->target);
        }
    }
}

TEST_F(SeekingTest, AILookUpdatedTurnsToItsTargetAndRenewsItAfterThreeGameSeconds) {
    loadScene("Seek", R"({"objects": []})");
    SceneObject& seeker = place("Seeker", Vec3(0));
    auto* ai = seeker.addComponent<AILookUpdated>();
    SceneObject& near = place("Near", Vec3(10, 0, 0), "Enemy");
    frames(1);
    ASSERT_EQ(ai->target.get(), &near);
    frames(30);
    EXPECT_GT(glm::dot(seeker.transform().forward(), Vec3(1, 0, 0)), 0.99f);

    // A nearer object appears: it is taken only once the 3 s choice has run out.
    SceneObject& nearer = place("Nearer", Vec3(0, 0, -4), "Enemy");
    frames(100);  // 2.62 s since the choice
    EXPECT_EQ(ai->target.get(), &near);
    frames(25);
    EXPECT_EQ(ai->target.get(), &nearer);

    // A frozen clock: no turn and no renewal.
    engine.time().setTimeScale(0);
    const Quat before = seeker.transform().rotation();
    frames(400);
    EXPECT_EQ(ai->target.get(), &nearer);
    EXPECT_EQ(seeker.transform().rotation(), before);
}

TEST_F(SeekingTest, FlyAIArrivesAtExactlyRangeAndSearchesAgainWhenTheTargetGetsAway) {
    loadScene("Seek", R"({"objects": []})");
    SceneObject& flyer = place("Flyer", Vec3(0));
    auto* fly = flyer.addComponent<FlyAI>();
    fly->attackerTag = {"Player"};
    fly->range = 10;
    SceneObject& target = place("Target", Vec3(10, 0, 0), "Player");  // exactly at range
    frames(4);
    EXPECT_FALSE(fly->currentTarget);  // the first check is on the fifth frame
    frames(1);
    ASSERT_EQ(fly->currentTarget.get(), &target);
    EXPECT_TRUE(fly->moveTowardTarget);
    // It moves for the frames until the next check, which finds it in range.
    frames(5);
    EXPECT_TRUE(fly->once);
    EXPECT_FALSE(fly->moveTowardTarget);
    const Vec3 resting = flyer.transform().position();
    EXPECT_GT(resting.x, 0.0f);
    frames(20);
    EXPECT_EQ(flyer.transform().position(), resting);

    // The target moves out of range: the next check drops it and searches at once.
    target.transform().setPosition(Vec3(60, 0, 0));
    frames(5);
    EXPECT_EQ(fly->currentTarget.get(), &target);
    EXPECT_TRUE(fly->moveTowardTarget);
    EXPECT_FALSE(fly->once);
    frames(5);
    EXPECT_GT(flyer.transform().position().x, resting.x);
}

TEST_F(SeekingTest, FlyAIDisabledLosesItsTargetAndFindsItAgainAtTheNextFifthFrame) {
    loadScene("Seek", R"({"objects": []})");
    SceneObject& flyer = place("Flyer", Vec3(0));
    auto* fly = flyer.addComponent<FlyAI>();
    fly->attackerTag = {"Enemy", "Player"};
    SceneObject& player = place("Player", Vec3(0, 0, 30), "Player");
    place("Enemy", Vec3(0, 0, 40), "Enemy");
    frames(5);
    ASSERT_EQ(fly->currentTarget.get(), &player);  // nearest of all tags, no radius
    fly->setEnabled(false);
    EXPECT_FALSE(fly->currentTarget);
    fly->setEnabled(true);
    const int count = fly->count;  // frames counted on: the next multiple of five checks
    frames(4 - count % 5);
    EXPECT_FALSE(fly->currentTarget);
    frames(1);
    EXPECT_EQ(fly->currentTarget.get(), &player);
}

TEST_F(SeekingTest, FlyAIWithNothingToFindStaysWhereItIs) {
    loadScene("Seek", R"({"objects": []})");
    SceneObject& flyer = place("Flyer", Vec3(1, 2, 3));
    auto* fly = flyer.addComponent<FlyAI>();
    fly->attackerTag = {"Player"};
    frames(50);
    EXPECT_FALSE(fly->currentTarget);
    EXPECT_TRUE(fly->moveTowardTarget);
    EXPECT_EQ(flyer.transform().position(), Vec3(1, 2, 3));
}

TEST_F(SeekingTest, SmoothLookAtTurnsTowardsItsTargetAndKeepsIt) {
    loadScene("Seek", R"({"objects": []})");
    SceneObject& looker = place("Looker", Vec3(0));
    auto* look = looker.addComponent<SmoothLookAt>();
    look->target = &place("Target", Vec3(-5, 0, 0));
    frames(1);
    const float first = glm::dot(looker.transform().forward(), Vec3(-1, 0, 0));
    EXPECT_LT(first, 0.9f);  // a part of the way in one frame
    frames(60);
    EXPECT_GT(glm::dot(looker.transform().forward(), Vec3(-1, 0, 0)), 0.999f);
    frames(300);
    EXPECT_TRUE(look->target);
}

}  // namespace
}  // namespace velmora::test
