// Agents following paths: arrival at the stopping distance, detours round obstacles, re-planning
// after a rebuild, snapped and unreachable destinations, bad requests, and inactive agents.
#include "nav_test_support.h"

namespace velmora::test {
namespace {

TEST(NavAgent, ReachesDestinationWithRemainingDistanceFallingToStoppingDistance) {
    for (float stopping : {0.0f, 1.5f}) {
        SCOPED_TRACE(stopping);
        NavWorld w;
        w.floor(0, 0, 20, 20);
        ASSERT_TRUE(w.nav().rebuild());
        NavAgent& a = w.agent({-6, 0, 2});
        a.stoppingDistance = stopping;
        const Vec3 goal{6, 0, 2};
        ASSERT_TRUE(a.setDestination(goal));
        // The query is synchronous: the path is there at once.
        EXPECT_FALSE(a.pathPending);
        EXPECT_TRUE(a.hasPath);
        EXPECT_EQ(a.pathStatus, NavPathStatus::Complete);
        EXPECT_NEAR(a.remainingDistance, 12.0f, 0.2f);

        float last = a.remainingDistance;
        float topSpeed = 0;
        w.runUntilArrived(a, 2000, [&] {
            EXPECT_LE(a.remainingDistance, last + 1e-4f);
            last = a.remainingDistance;
            topSpeed = std::max(topSpeed, glm::length(a.velocity));
        });
        ASSERT_TRUE(a.arrived());
        EXPECT_LE(a.remainingDistance, stopping);
        // Callers compare the two: an agent that has arrived reads strictly inside its stop.
        if (stopping > 0) {
            EXPECT_LT(a.remainingDistance, stopping);
        }
        EXPECT_NEAR(flatDistance(a.transform().position(), goal), stopping, 0.02f);
        EXPECT_NEAR(a.transform().position().y, 0, w.nav().settings().cellHeight + 1e-3f);
        EXPECT_NEAR(topSpeed, a.speed, 1e-3f);
        EXPECT_TRUE(a.hasPath);  // kept after arrival, until resetPath
        EXPECT_GT(glm::dot(a.transform().forward(), Vec3(1, 0, 0)), 0.999f);

        const Vec3 rest = a.transform().position();
        w.run(20);
        EXPECT_EQ(a.transform().position(), rest);
        EXPECT_EQ(a.velocity, Vec3(0));
        a.resetPath();
        EXPECT_FALSE(a.hasPath);
        EXPECT_EQ(a.remainingDistance, 0);
    }
}

TEST(NavAgent, BaseOffsetCarriesTheObjectAboveThePathAndMovesItWhenChanged) {
    NavWorld w;
    w.floor(0, 0, 20, 20);
    ASSERT_TRUE(w.nav().rebuild());
    NavAgent& a = w.agent({-6, 0, 0});
    a.baseOffset = 6;
    ASSERT_TRUE(a.setDestination({6, 0, 0}));
    w.run(10);
    const float cell = w.nav().settings().cellHeight + 1e-3f;
    EXPECT_NEAR(a.transform().position().y, 6, cell);
    EXPECT_GT(a.transform().position().x, -6.0f);
    // The path is planned from the point below the object, not from its height.
    ASSERT_TRUE(a.setDestination({6, 0, 0}));
    EXPECT_NEAR(a.remainingDistance, 6 - a.transform().position().x, 0.05f);
    a.baseOffset = 1.5f;
    w.run(1);
    EXPECT_NEAR(a.transform().position().y, 1.5f, cell);
    w.runUntilArrived(a);
    ASSERT_TRUE(a.arrived());
    // An arrived agent still follows a change of its offset.
    a.baseOffset = 0;
    w.run(1);
    EXPECT_NEAR(a.transform().position().y, 0, cell);
}

TEST(NavAgent, MovesWithScaledTimeAndHoldsWhenStopped) {
    NavWorld w;
    w.floor(0, 0, 20, 20);
    ASSERT_TRUE(w.nav().rebuild());
    NavAgent& a = w.agent({-6, 0, 0});
    a.acceleration = 0;  // top speed at once: distances are exact
    a.speed = 2;
    ASSERT_TRUE(a.setDestination({6, 0, 0}));
    w.engine->time().setTimeScale(0.5f);
    w.run(10);  // 0.1 s of scaled time
    EXPECT_NEAR(a.transform().position().x, -6 + 0.2f, 1e-3f);

    a.stop();
    w.run(10);
    EXPECT_NEAR(a.transform().position().x, -5.8f, 1e-3f);
    EXPECT_EQ(a.velocity, Vec3(0));
    EXPECT_TRUE(a.hasPath);
    a.resume();
    w.run(10);
    EXPECT_NEAR(a.transform().position().x, -5.6f, 1e-3f);
    EXPECT_NEAR(a.velocity.x, 2.0f, 1e-3f);  // metres per second of scaled time, like speed
}

TEST(NavAgent, WalksRoundAWallNeverThroughIt) {
    NavWorld w;
    w.floor(0, 0, 20, 20);
    w.wall(0, 0, 1, 10);
    ASSERT_TRUE(w.nav().rebuild());
    NavAgent& a = w.agent({-5, 0, 0});
    ASSERT_TRUE(a.setDestination({5, 0, 0}));
    float walked = 0;
    Vec3 prev = a.transform().position();
    w.runUntilArrived(a, 2000, [&] {
        const Vec3 p = a.transform().position();
        ASSERT_FALSE(insideFootprint(p, -0.5f, 0.5f, -5, 5)) << p.x << ", " << p.z;
        walked += glm::length(p - prev);
        prev = p;
    });
    ASSERT_TRUE(a.arrived());
    EXPECT_LT(flatDistance(a.transform().position(), {5, 0, 0}), 0.02f);
    EXPECT_GT(walked, 14.0f);
}

TEST(NavAgent, ReplansWhenTheMeshIsRebuiltUnderItsPath) {
    NavWorld w;
    w.floor(0, 0, 20, 20);
    ASSERT_TRUE(w.nav().rebuild());
    NavAgent& a = w.agent({-5, 0, 0});
    ASSERT_TRUE(a.setDestination({5, 0, 0}));
    w.run(10);
    ASSERT_LT(a.transform().position().x, -1.5f);  // still short of where the wall comes

    w.wall(0, 0, 1, 10);
    ASSERT_TRUE(w.nav().rebuild());
    w.runUntilArrived(a, 2000, [&] {
        const Vec3 p = a.transform().position();
        ASSERT_FALSE(insideFootprint(p, -0.5f, 0.5f, -5, 5)) << p.x << ", " << p.z;
    });
    EXPECT_TRUE(a.arrived());
    EXPECT_LT(flatDistance(a.transform().position(), {5, 0, 0}), 0.02f);
}

TEST(NavAgent, DestinationOffTheMeshIsSnappedAndUnreachableEndsClosest) {
    NavWorld w;
    w.floor(0, 0, 20, 20);
    w.wall(0, 4, 1, 1, "Post");  // x, z in [-0.5, 0.5] x [3.5, 4.5]
    w.floor(16, 0, 6, 6, 0, "Island");  // x in [13, 19], a gap of 3 m from the main floor
    ASSERT_TRUE(w.nav().rebuild());
    const float radius = w.nav().settings().agentRadius;

    struct Case { const char* name; Vec3 asked; NavPathStatus status; };
    const Case cases[] = {
        {"past the edge", {11, 0, -3}, NavPathStatus::Complete},
        {"inside the post", {0, 0, 4}, NavPathStatus::Complete},
        {"above the floor", {-3, 1.5f, -3}, NavPathStatus::Complete},
        {"on the island", {16, 0, 0}, NavPathStatus::Partial},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavAgent& a = w.agent({-4, 0, -4}, c.name);
        ASSERT_TRUE(a.setDestination(c.asked));
        EXPECT_EQ(a.pathStatus, c.status);
        w.runUntilArrived(a);
        ASSERT_TRUE(a.arrived());
        const Vec3 p = a.transform().position();
        EXPECT_LE(p.x, 10 - radius * 0.5f);  // on the main floor, inside its eroded edge
        EXPECT_FALSE(insideFootprint(p, -0.5f, 0.5f, 3.5f, 4.5f));
        if (c.status == NavPathStatus::Complete) {
            const auto snapped = w.nav().nearestPoint(c.asked);
            ASSERT_TRUE(snapped);
            EXPECT_LT(flatDistance(p, *snapped), 0.02f);
            EXPECT_LT(flatDistance(p, c.asked), 2.0f);
        } else {
            EXPECT_GT(p.x, 10 - radius - 0.4f);  // the edge facing the island
            EXPECT_NEAR(p.z, 0, 1.0f);
        }
        w.engine->world().destroy(a.object());
        w.run(1);
    }
    EXPECT_EQ(w.warnings(), 0u);
}

TEST(NavAgent, BadRequestsWarnOnceAndLeaveTheAgentIdle) {
    struct Case {
        const char* name;
        bool install, floor;
        Vec3 from, to;
        const char* text;
    };
    const Case cases[] = {
        {"no mesh", true, false, {0, 0, 0}, {3, 0, 0}, "there is no navigation mesh"},
        {"not finite", true, true, {0, 0, 0}, {NAN, 0, 1}, "not a finite point"},
        {"infinite", true, true, {0, 0, 0}, {INFINITY, 0, 1}, "not a finite point"},
        {"start far off the mesh", true, true, {0, 50, 0}, {3, 0, 0}, "the start"},
        {"destination far off the mesh", true, true, {0, 0, 0}, {40, 0, 0}, "the destination"},
        {"not installed", false, false, {0, 0, 0}, {3, 0, 0}, "navigation is not installed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavWorld w(c.install);
        if (c.floor) w.floor(0, 0, 20, 20);
        if (c.install) w.nav().rebuild();
        NavAgent& a = w.agent(c.from);
        a.setDestination(c.to);
        a.setDestination(c.to);  // asked again: still one line
        w.run(20);
        EXPECT_EQ(a.transform().position(), c.from);
        EXPECT_FALSE(a.hasPath);
        EXPECT_FALSE(a.pathPending);
        EXPECT_EQ(a.pathStatus, NavPathStatus::Invalid);
        EXPECT_EQ(a.velocity, Vec3(0));
        EXPECT_EQ(w.warnings(), 1u);
        EXPECT_NE(w.lastWarning().find(c.text), std::string::npos) << w.lastWarning();
    }
}

// A chaser asks for a path every frame while its target is off the mesh: one line per agent when
// the spell starts, a reminder with the count every 5 s, the count when a path is found again, and
// a new spell starts with its own first line.
TEST(NavAgent, RepeatedFailedRequestsAreRateLimitedPerAgentWithTheirCount) {
    NavWorld w;
    w.floor(0, 0, 20, 20);
    ASSERT_TRUE(w.nav().rebuild());
    NavAgent& first = w.agent({-5, 0, -2}, "First");
    NavAgent& second = w.agent({-5, 0, 2}, "Second");
    auto lines = [&](const std::string& text) {
        const auto& all = w.engine->log().lines();
        return std::count_if(all.begin(), all.end(), [&](const LogLine& l) {
            return l.level == LogLevel::Warning && l.message.find(text) != std::string::npos;
        });
    };
    int frame = 0;
    auto chase = [&] {  // the target drifts off the mesh: a new destination text every frame
        const float x = 40 + 0.01f * static_cast<float>(++frame);
        EXPECT_FALSE(first.setDestination({x, 0, -2}));
        EXPECT_FALSE(second.setDestination({x, 0, 2}));
    };
    w.run(549, chase);  // 10.98 s: the first line and the reminders at 5 s and 10 s
    EXPECT_EQ(lines("agent /First: the destination"), 1);
    EXPECT_EQ(lines("agent /Second: the destination"), 1);
    EXPECT_EQ(lines("agent /First: still no path after"), 2);
    EXPECT_EQ(lines("agent /Second: still no path after"), 2);
    EXPECT_EQ(w.warnings(), 6u);

    ASSERT_TRUE(first.setDestination({5, 0, -2}));
    EXPECT_EQ(w.lastWarning(), "navigation: agent /First: a path was found again; 549 request(s) had failed");
    EXPECT_TRUE(first.hasPath);
    EXPECT_EQ(w.warnings(), 7u);

    EXPECT_FALSE(first.setDestination({40, 0, -2}));  // a new spell
    EXPECT_EQ(lines("agent /First: the destination"), 2);
    EXPECT_EQ(w.warnings(), 8u);
}

TEST(NavAgent, AgentOnAnInactiveObjectIsNotSteppedAndMovesOnceActive) {
    NavWorld w;
    w.floor(0, 0, 20, 20);
    ASSERT_TRUE(w.nav().rebuild());
    NavAgent& walking = w.agent({-5, 0, -2}, "Walking");
    NavAgent& hidden = w.agent({-5, 0, 2}, "Hidden");
    ASSERT_TRUE(walking.setDestination({5, 0, -2}));
    ASSERT_TRUE(hidden.setDestination({5, 0, 2}));
    hidden.object().setActive(false);
    EXPECT_EQ(w.nav().activeAgentCount(), 1u);

    w.run(30);
    EXPECT_EQ(hidden.transform().position(), Vec3(-5, 0, 2));
    EXPECT_GT(walking.transform().position().x, -4.0f);

    hidden.object().setActive(true);
    EXPECT_EQ(w.nav().activeAgentCount(), 2u);
    w.run(30);
    EXPECT_GT(hidden.transform().position().x, -4.0f);

    // Disabling the component or destroying the object takes the agent off the list.
    hidden.setEnabled(false);
    EXPECT_EQ(w.nav().activeAgentCount(), 1u);
    w.engine->world().destroy(walking.object());
    w.run(1);
    EXPECT_EQ(w.nav().activeAgentCount(), 0u);
}

}  // namespace
}  // namespace velmora::test
