// The ceiling crane: ClampAngle's one-turn wrap before clamping, and the rail and magnet held
// within their limits and put back after being moved.
#include "kit/ceiling_crane_controller.h"
#include "kit_fixture.h"

namespace velmora::test {
namespace {

TEST(ClampAngle, WrapsByAtMostOneTurnThenClamps) {
    struct Case {
        float value, min, max, expected;
    };
    const Case cases[] = {
        {50, -20, 80, 50},    {100, -20, 80, 80},   {-30, -20, 80, -20},
        {-370, -20, 80, -10},  // -370 + 360
        {370, -20, 80, 10},    // 370 - 360
        {-800, -1000, 1000, -440},  // one turn only, not down to the range
        {800, -1000, 1000, 440},
        {-360, -400, 400, -360},  // the bounds themselves are not wrapped
        {360, -400, 400, 360},
        {5, 10, 0, 0},  // limits the wrong way round: the maximum wins, as with any clamp to min then max
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " in [" << c.min << ", " << c.max << "]");
        EXPECT_FLOAT_EQ(CeilingCraneController::ClampAngle(c.value, c.min, c.max), c.expected);
    }
}

TEST_F(KitTest, CraneHoldsItsPartsWithinTheLimitsAndPutsThemBack) {
    loadScene("Seek", R"({"objects": [
        {"name": "Crane", "components": [{"type": "CeilingCraneController",
            "fields": {"SlidingRail": "/Crane/Rail", "Magent": "/Crane/Rail/Magnet"}}],
         "children": [{"name": "Rail", "position": [-3, 5, 1], "children": [{"name": "Magnet", "position": [100, -2, 0.5]}]}]}]})");
    SceneObject& rail = at("/Crane/Rail");
    SceneObject& magnet = at("/Crane/Rail/Magnet");
    frames(1);
    EXPECT_EQ(CeilingCraneController::instance, at("/Crane").getComponent<CeilingCraneController>());
    EXPECT_EQ(magnet.transform().localPosition(), Vec3(80, -2, 0.5f));
    EXPECT_EQ(rail.transform().localPosition(), Vec3(-2, 5, 1));
    magnet.transform().setLocalPosition(Vec3(10, 0, 0));
    rail.transform().setLocalPosition(Vec3(7, 7, 7));
    frames(1);
    EXPECT_EQ(magnet.transform().localPosition(), Vec3(80, -2, 0.5f));
    EXPECT_EQ(rail.transform().localPosition(), Vec3(-2, 5, 1));
    engine.scenes().loadNow("MainMenu");
    EXPECT_EQ(CeilingCraneController::instance, nullptr);
}

}  // namespace
}  // namespace velmora::test
