// The mesh built when a scene has loaded: settings from the scene, a destination asked for in a
// creation hook (before the build), and the mesh dropped when a scene without surfaces loads.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "nav_test_support.h"

namespace velmora::test {
namespace {

// Asks its object's agent for `target` in its creation hook, before the scene-loaded build.
struct GoOnCreate : Component {
    Vec3 target{0, 0, 0};
    void onCreate() override {
        if (auto* a = getComponent<NavAgent>()) a->setDestination(target);
    }
    static void describe(TypeBuilder<GoOnCreate>& t) { t.field("target", &GoOnCreate::target); }
};

class NavSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("velmora_nav_" + std::to_string(::getpid()) + "_" +
                std::to_string(reinterpret_cast<uintptr_t>(this)));
        std::filesystem::create_directories(dir_ / "scenes");
        write("Walk", R"({"objects": [
            {"name": "Floor", "position": [0, -0.5, 0],
             "components": [{"type": "NavSurface", "fields": {"size": [20, 1, 20]}}]},
            {"name": "Wall", "components": [{"type": "NavObstacle", "fields": {"center": [0, 1, 0], "size": [1, 2, 10]}}]},
            {"name": "Settings", "components": [{"type": "NavMeshSettings", "fields": {"agentRadius": 1.0}}]},
            {"name": "Walker", "position": [-5, 0, 0], "components": [
                {"type": "NavAgent", "fields": {"speed": 4}},
                {"type": "GoOnCreate", "fields": {"target": [5, 0, 0]}}]}
        ]})");
        write("Empty", R"({"objects": [{"name": "Nothing"}]})");
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    void write(const std::string& name, const std::string& json) {
        std::ofstream(dir_ / "scenes" / (name + ".json")) << json;
    }
    std::filesystem::path dir_;
};

TEST_F(NavSceneTest, SceneLoadBuildsTheMeshWithTheSceneSettings) {
    NavWorld w(true, EngineSettings{.assetRoot = dir_.string()});
    w.registry.addComponent<GoOnCreate>("GoOnCreate");
    w.engine->scenes().setBuildList({"Walk", "Empty"});
    w.engine->scenes().loadNow("Walk");
    ASSERT_TRUE(w.nav().hasMesh());
    EXPECT_FLOAT_EQ(w.nav().settings().agentRadius, 1.0f);
    // The wider agent keeps a wider margin from the floor's edge.
    auto edge = w.nav().nearestPoint({9.9f, 0, -8});
    ASSERT_TRUE(edge);
    EXPECT_LE(edge->x, 9.2f);

    SceneObject* walker = w.engine->world().findByPath("/Walker");
    ASSERT_NE(walker, nullptr);
    NavAgent& a = *walker->getComponent<NavAgent>();
    EXPECT_TRUE(a.pathPending);  // asked before the build
    w.run(1);
    EXPECT_FALSE(a.pathPending);
    EXPECT_TRUE(a.hasPath);
    w.runUntilArrived(a, 2000, [&] { ASSERT_FALSE(insideFootprint(a.transform().position(), -0.5f, 0.5f, -5, 5)); });
    EXPECT_LT(flatDistance(a.transform().position(), {5, 0, 0}), 0.02f);
    EXPECT_EQ(w.warnings(), 0u);

    ASSERT_TRUE(w.engine->scenes().load("Empty"));
    w.run(1);
    EXPECT_FALSE(w.nav().hasMesh());
    EXPECT_EQ(w.nav().activeAgentCount(), 0u);
    EXPECT_EQ(w.warnings(), 0u);
}

}  // namespace
}  // namespace velmora::test
