// The render world lists exactly the active visual components (so drawing and particles visit
// nothing inactive), and a scene file builds renderers, lights, particles and the environment by
// their registered names.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/scene_loader.h"
#include "render_test_support.h"

using namespace velmora;

namespace {

bool listed(const RenderWorld& w, const MeshRenderer* r) {
    const auto& l = w.meshRenderers();
    return std::find(l.begin(), l.end(), r) != l.end();
}

}  // namespace

TEST(RenderWorld, ListsExactlyTheActiveComponents) {
    test::RenderFixture f;
    std::vector<MeshRenderer*> r;
    for (const char* name : {"A", "B", "C", "D"}) r.push_back(f.e().world().createObject(name).addComponent<MeshRenderer>());
    ASSERT_EQ(f.world().meshRenderers().size(), 4u);

    // Out from the middle, by deactivation, disabling and destruction; the others stay.
    r[1]->object().setActive(false);
    r[2]->setEnabled(false);
    f.e().destroy(r[0]->object());
    EXPECT_TRUE(listed(f.world(), r[0]));  // destruction waits for the end of the frame
    f.e().frame(0.02);
    ASSERT_EQ(f.world().meshRenderers().size(), 1u);
    EXPECT_TRUE(listed(f.world(), r[3]));

    r[1]->object().setActive(true);
    r[2]->setEnabled(true);
    EXPECT_EQ(f.world().meshRenderers().size(), 3u);
    EXPECT_TRUE(listed(f.world(), r[1]) && listed(f.world(), r[2]) && listed(f.world(), r[3]));

    // A child of an inactive parent is not listed either.
    SceneObject& parent = f.e().world().createObject("Hidden");
    parent.setActive(false);
    auto* child = f.e().world().createObject("Child", &parent).addComponent<MeshRenderer>();
    EXPECT_FALSE(listed(f.world(), child));
}

TEST(RenderWorld, TheStrongestDirectionalLightIsTheMainOne) {
    test::RenderFixture f;
    EXPECT_EQ(f.world().mainLight(), nullptr);
    auto* dim = f.e().world().createObject("Dim").addComponent<Light>();
    auto* bright = f.e().world().createObject("Bright").addComponent<Light>();
    dim->intensity = 0.3f;
    bright->intensity = 1.2f;
    EXPECT_EQ(f.world().mainLight(), bright);
    bright->setEnabled(false);
    EXPECT_EQ(f.world().mainLight(), dim);
}

TEST(RenderWorld, SceneFilesBuildVisualComponentsByName) {
    test::RenderFixture f;
    const Json doc = Json::parse(R"({"name": "S", "objects": [
        {"name": "Box", "components": [{"type": "MeshRenderer", "fields": {
            "mesh": "builtin:box", "materials": ["materials/crate.json"], "castShadow": true}}]},
        {"name": "Sun", "rotation": [50, 30, 0], "components": [{"type": "Light", "fields": {
            "type": "Directional", "color": [1, 0.9, 0.8], "intensity": 0.8}}]},
        {"name": "Env", "components": [{"type": "SceneEnvironment", "fields": {
            "skyMaterial": "materials/glass.json", "ambientColor": [0.4, 0.4, 0.5], "shadowsOnGround": true, "groundHeight": -1}}]},
        {"name": "Puff", "components": [{"type": "ParticleSystem", "fields": {"preset": "Puff"}}]}
    ]})");
    SceneLoader loader(f.e());
    auto roots = loader.buildScene("scenes/s.json", doc);
    f.e().world().bringSceneToLife(std::move(roots), f.e().world().activeScene());

    ASSERT_EQ(f.world().meshRenderers().size(), 1u);
    MeshRenderer* box = f.world().meshRenderers()[0];
    EXPECT_TRUE(box->castShadow);
    ASSERT_TRUE(box->mesh);
    EXPECT_EQ(box->mesh->positions.size(), 24u);
    EXPECT_EQ(box->material()->getFloat("_Rotation"), 45);

    ASSERT_TRUE(f.world().mainLight());
    EXPECT_FLOAT_EQ(f.world().mainLight()->intensity, 0.8f);
    EXPECT_LT(f.world().mainLight()->direction().y, 0);  // pitched down

    ASSERT_TRUE(f.world().environment());
    EXPECT_TRUE(f.world().environment()->skyMaterial);
    EXPECT_TRUE(f.world().environment()->shadowsOnGround);

    // The preset was applied when the system was created, and it played when enabled.
    ASSERT_EQ(f.world().particleSystems().size(), 1u);
    EXPECT_EQ(f.world().particleSystems()[0]->particles().size(), 14u);

    // What inspection reports: assets by their path.
    const TypeInfo* info = f.registry.find("MeshRenderer");
    ASSERT_TRUE(info);
    EXPECT_EQ(detail::writeFields(*info, box, f.registry)["materials"], Json::array({"materials/crate.json"}));
}

// Markers are asked for only while the debug-draw switch is on, and only of listed drawables.
TEST(RenderWorld, DebugMarkersAreCollectedOnlyWithTheSwitchOn) {
    struct Marker : DebugDrawable {
        mutable int asked = 0;
        void drawDebug(DebugDraw& d) const override {
            ++asked;
            d.wireCube(Mat4(1), {1, 0, 0, 1});
            d.ray({0, 0, 0}, {0, 0, 0.5f}, {1, 0, 0, 1});
        }
    };
    test::RenderFixture f;
    Marker a, b;
    f.world().addDebugDrawable(a);
    f.world().addDebugDrawable(b);
    f.world().addDebugDrawable(a);  // listed once
    EXPECT_TRUE(f.world().collectDebugLines().lines().empty());
    EXPECT_EQ(a.asked, 0);

    f.world().setDebugDrawOn(true);
    const DebugDraw both = f.world().collectDebugLines();
    EXPECT_EQ(both.lines().size(), 2u * 13u);  // twelve cube edges and a ray each
    EXPECT_EQ(both.lines().back().to, Vec3(0, 0, 0.5f));
    f.world().removeDebugDrawable(b);
    EXPECT_EQ(f.world().collectDebugLines().lines().size(), 13u);
    EXPECT_EQ(a.asked, 2);
    EXPECT_EQ(b.asked, 1);
}

TEST(RenderWorld, OnlyDirectionalLightsCanBeMainAndPointLightsAreCapped) {
    test::RenderFixture f;
    auto* sun = f.e().world().createObject("Sun").addComponent<Light>();
    sun->intensity = 0.5f;
    for (int i = 0; i < RenderWorld::kMaxPointLights + 2; ++i) {
        auto* l = f.e().world().createObject("Lamp").addComponent<Light>();
        l->type = LightType::Point;
        l->intensity = 5;
    }
    EXPECT_EQ(f.world().mainLight(), sun);
    EXPECT_EQ(f.world().pointLights().size(), static_cast<size_t>(RenderWorld::kMaxPointLights));
}
