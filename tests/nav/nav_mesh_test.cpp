// Building the navigation mesh from boxes: the walkable top, the hole an obstacle carves, the
// agent-radius margin, snapping points onto the mesh, and builds that cannot give a mesh.
#include "nav_test_support.h"

namespace velmora::test {
namespace {

TEST(NavMesh, FloorWithWallGivesWalkableTopWithHoleUnderTheWall) {
    NavWorld w;
    w.floor(0, 0, 20, 20);
    w.wall(0, 0, 1, 10);  // x in [-0.5, 0.5], z in [-5, 5]
    ASSERT_TRUE(w.nav().rebuild());
    EXPECT_GT(w.nav().polygonCount(), 0);
    const float cell = w.nav().settings().cellHeight;
    const float radius = w.nav().settings().agentRadius;

    // Open floor: the point itself, on the top face.
    auto open = w.nav().nearestPoint({5, 0.3f, 5});
    ASSERT_TRUE(open);
    EXPECT_NEAR(open->x, 5, 1e-3);
    EXPECT_NEAR(open->z, 5, 1e-3);
    EXPECT_NEAR(open->y, 0, cell + 1e-3);

    // Inside the wall and past the floor's edge: snapped out by about the agent radius.
    auto inWall = w.nav().nearestPoint({0.1f, 0, 0});
    ASSERT_TRUE(inWall);
    EXPECT_GE(std::abs(inWall->x), 0.5f + radius * 0.5f);
    EXPECT_NEAR(inWall->z, 0, 0.3);
    auto pastEdge = w.nav().nearestPoint({10.8f, 0, 3});
    ASSERT_TRUE(pastEdge);
    EXPECT_LE(pastEdge->x, 10 - radius * 0.5f);
    EXPECT_GE(pastEdge->x, 10 - radius - 0.3f);

    // A path across the wall goes round one of its ends, no sample of it inside the wall.
    NavPath path = w.nav().findPath({-5, 0, 0}, {5, 0, 0});
    ASSERT_EQ(path.status, NavPathStatus::Complete);
    EXPECT_GT(path.length(), 14.0f);  // the straight line would be 10
    for (size_t i = 1; i < path.corners.size(); ++i)
        for (float t = 0; t <= 1; t += 0.01f) {
            const Vec3 p = glm::mix(path.corners[i - 1], path.corners[i], t);
            ASSERT_FALSE(insideFootprint(p, -0.5f, 0.5f, -5, 5)) << "segment " << i << " at t=" << t;
        }
}

TEST(NavMesh, StepBetweenSurfacesIsClimbedOnlyWithinMaxClimb) {
    // Two floors side by side, the second raised; the default maxClimb is 0.4 m.
    struct Case { float rise; NavPathStatus expected; };
    for (Case c : {Case{0.3f, NavPathStatus::Complete}, Case{1.0f, NavPathStatus::Partial}}) {
        NavWorld w;
        w.floor(-5, 0, 10, 10, 0, "Low");
        w.floor(5, 0, 10, 10, c.rise, "High");
        ASSERT_TRUE(w.nav().rebuild());
        NavPath path = w.nav().findPath({-5, 0, 0}, {5, c.rise, 0});
        EXPECT_EQ(path.status, c.expected) << "rise " << c.rise;
        if (c.expected == NavPathStatus::Complete) {
            EXPECT_NEAR(path.corners.back().y, c.rise, 0.15f);
        }
    }
}

TEST(NavMesh, BuildProblemsAreOneWarningAndNeverACrash) {
    struct Case {
        const char* name;
        std::function<void(NavWorld&)> setup;
        bool meshExpected;
        size_t warnings;
        const char* text;  // in the warning line
    };
    const Case cases[] = {
        {"empty scene", [](NavWorld&) {}, false, 0, ""},
        {"flat box", [](NavWorld& w) { w.floor(0, 0, 0, 10); }, false, 1, "NavSurface on /Floor"},
        {"not finite", [](NavWorld& w) { w.floor(0, 0, 10, 10).transform().setLocalScale({NAN, 1, 1}); }, false, 1, "left out"},
        {"smaller than the agent", [](NavWorld& w) { w.floor(0, 0, 0.6f, 0.6f); }, false, 1, "no walkable area is left"},
        {"too large a grid", [](NavWorld& w) { w.floor(0, 0, 5000, 5000); }, false, 1, "raise cellSize"},
        {"bad settings", [](NavWorld& w) {
             w.floor(0, 0, 10, 10);
             w.engine->world().createObject("Settings").addComponent<NavMeshSettings>()->cellSize = -1;
         }, true, 1, "NavMeshSettings on /Settings: cellSize"},
        {"bad beside good", [](NavWorld& w) {
             w.floor(0, 0, 10, 10);
             w.floor(20, 0, 10, 0, 0, "Sliver");
             w.wall(0, 0, NAN, 1);
         }, true, 2, "NavObstacle on /Wall"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavWorld w;
        c.setup(w);
        EXPECT_EQ(w.nav().rebuild(), c.meshExpected);
        EXPECT_EQ(w.nav().hasMesh(), c.meshExpected);
        EXPECT_EQ(w.warnings(), c.warnings);
        if (c.warnings) {
            EXPECT_NE(w.lastWarning().find(c.text), std::string::npos) << w.lastWarning();
        }
        EXPECT_EQ(w.nav().nearestPoint({0, 0, 0}).has_value(), c.meshExpected);
        EXPECT_EQ(w.nav().findPath({0, 0, 0}, {1, 0, 1}).status,
                  c.meshExpected ? NavPathStatus::Complete : NavPathStatus::Invalid);
        w.run(3);  // frames with whatever mesh there is
    }
}

TEST(NavMesh, InactiveAndDisabledGeometryIsLeftOut) {
    NavWorld w;
    w.floor(0, 0, 20, 20);
    SceneObject& hidden = w.wall(0, 0, 1, 10, "HiddenWall");
    hidden.setActive(false);
    SceneObject& off = w.wall(3, 0, 1, 10, "DisabledWall");
    off.getComponent<NavObstacle>()->setEnabled(false);
    ASSERT_TRUE(w.nav().rebuild());
    EXPECT_NEAR(w.nav().findPath({-5, 0, 0}, {5, 0, 0}).length(), 10.0f, 0.2f);

    hidden.setActive(true);
    ASSERT_TRUE(w.nav().rebuild());
    EXPECT_GT(w.nav().findPath({-5, 0, 0}, {5, 0, 0}).length(), 14.0f);
}

}  // namespace
}  // namespace velmora::test
