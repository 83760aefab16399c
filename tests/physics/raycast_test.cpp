// Ray casts: the nearest hit, layers and masks (the ignore-ray-cast layer is never hit), triggers
// on request, every hit in order, inactive objects out of the world, and colliders moved by their
// transform or made by a scene file.
#include "physics_test_support.h"

#include "platform/core/scene_loader.h"

namespace velmora::test {
namespace {

class RaycastTest : public PhysicsTest {
protected:
    // Boxes one unit deep along +Z at z = 3 (layer 2), 5 (layer 8), 7 (trigger, layer 0) and 9 (layer 0).
    void SetUp() override {
        make3(3, 2, false);
        make3(5, 8, false);
        make3(7, 0, true);
        make3(9, 0, false);
    }
    SceneObject& make3(float z, int layer, bool trigger) {
        SceneObject& o = make("Box" + std::to_string(static_cast<int>(z)), Vec3(0, 0, z));
        o.setLayer(layer);
        box(o, Vec3(1), trigger);
        return o;
    }
    std::string firstHit(uint32_t mask, TriggerHits triggers = TriggerHits::Hit) {
        RaycastHit hit;
        if (!phys().raycast(Ray{Vec3(0), Vec3(0, 0, 1)}, 100, mask, &hit, triggers)) return "none";
        return hit.object->name();
    }
};

TEST_F(RaycastTest, NearestHitByLayerMask) {
    struct Case {
        uint32_t mask;
        TriggerHits triggers;
        const char* expected;
    };
    const Case cases[] = {
        {kDefaultRaycastLayers, TriggerHits::Hit, "Box5"},  // Box3 is on the ignore-ray-cast layer
        {kAllLayers, TriggerHits::Hit, "Box5"},             // ... even when the mask names it
        {1u << 2, TriggerHits::Hit, "none"},
        {1u << 0, TriggerHits::Hit, "Box7"},                // triggers are hit by default
        {1u << 0, TriggerHits::Ignore, "Box9"},
        {1u << 8, TriggerHits::Hit, "Box5"},
        {0, TriggerHits::Hit, "none"},
    };
    for (const Case& c : cases) EXPECT_EQ(firstHit(c.mask, c.triggers), c.expected) << "mask " << c.mask;

    RaycastHit hit;
    ASSERT_TRUE(phys().raycast(Vec3(0.2f, 0.1f, 0), Vec3(0, 0, 10), 100, kDefaultRaycastLayers, &hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.x, 0.2f, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    EXPECT_EQ(hit.collider, hit.object->getComponent<BoxCollider>());
    // Out of reach, and bad rays.
    EXPECT_FALSE(phys().raycast(Vec3(0), Vec3(0, 0, 1), 4.4f, kDefaultRaycastLayers, &hit));
    EXPECT_FALSE(phys().raycast(Vec3(0), Vec3(0), 100));
    EXPECT_FALSE(phys().raycast(Vec3(0), Vec3(NAN, 0, 1), 100));
    EXPECT_FALSE(phys().raycast(Vec3(0), Vec3(0, 0, 1), -1));
}

TEST_F(RaycastTest, AllHitsNearestFirst) {
    const auto hits = phys().raycastAll(Ray{Vec3(0, 0, 20), Vec3(0, 0, -1)}, 100, kAllLayers);
    std::vector<std::string> names;
    for (const RaycastHit& h : hits) names.push_back(h.object->name());
    EXPECT_EQ(names, std::vector<std::string>({"Box9", "Box7", "Box5"}));
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_LT(hits[0].distance, hits[1].distance);
    // A ray that starts inside a box passes out of it without hitting it.
    const auto fromInside = phys().raycastAll(Ray{Vec3(0, 0, 9), Vec3(0, 0, -1)}, 100, kAllLayers, TriggerHits::Ignore);
    ASSERT_EQ(fromInside.size(), 1u);
    EXPECT_EQ(fromInside[0].object->name(), "Box5");
}

TEST_F(RaycastTest, InactiveObjectsAreOutOfTheWorld) {
    SceneObject* box5 = engine().world().findByPath("/Box5");
    const size_t inWorld = phys().worldObjectCount();
    // A hidden level: its colliders never enter the world.
    SceneObject& level = make("Level", Vec3(0));
    level.setActive(false);
    for (int i = 0; i < 50; ++i) box(make("Hidden", Vec3(0, 0, 1), &level), Vec3(1));
    EXPECT_EQ(phys().worldObjectCount(), inWorld);
    EXPECT_EQ(firstHit(kAllLayers), "Box5");

    box5->setActive(false);
    EXPECT_EQ(phys().worldObjectCount(), inWorld - 1);
    EXPECT_EQ(firstHit(kAllLayers), "Box7");
    box5->getComponent<BoxCollider>()->setEnabled(false);
    box5->setActive(true);
    EXPECT_EQ(firstHit(kAllLayers), "Box7");  // active object, disabled collider
    box5->getComponent<BoxCollider>()->setEnabled(true);
    EXPECT_EQ(firstHit(kAllLayers), "Box5");

    level.setActive(true);
    EXPECT_EQ(phys().worldObjectCount(), inWorld + 50);
    EXPECT_EQ(firstHit(kAllLayers), "Hidden");
    level.setActive(false);
    EXPECT_EQ(phys().worldObjectCount(), inWorld);
}

TEST_F(RaycastTest, CollidersFollowTheirTransform) {
    // Moved, rotated and scaled through a parent, without any physics step in between.
    SceneObject& parent = make("Parent", Vec3(0, 0, 2.5f));
    SceneObject& child = make("Child", Vec3(0), &parent);
    box(child, Vec3(0.2f, 0.2f, 4.0f));
    EXPECT_EQ(firstHit(kAllLayers), "Child");  // z 0.5..4.5
    parent.transform().setPosition(Vec3(3, 0, 2.5f));
    EXPECT_EQ(firstHit(kAllLayers), "Box5");
    parent.transform().setRotation(quatFromEulerDegrees(Vec3(0, 90, 0)));  // the long side along X
    parent.transform().setPosition(Vec3(1.5f, 0, 1));
    EXPECT_EQ(firstHit(kAllLayers), "Child");
    parent.transform().setLocalScale(Vec3(0.5f));  // now reaches x = 1.5 - 1 = 0.5
    EXPECT_EQ(firstHit(kAllLayers), "Box5");
    // The centre offset is in local units, scaled and rotated with the object.
    child.getComponent<BoxCollider>()->center = Vec3(0, 0, -3);
    child.getComponent<BoxCollider>()->refresh();
    RaycastHit hit;
    ASSERT_TRUE(phys().raycast(Vec3(0, 0, 0), Vec3(0, 0, 1), 100, kAllLayers, &hit));
    EXPECT_EQ(hit.object, &child);
    EXPECT_NEAR(hit.distance, 0.95f, 1e-3f);  // box 0.1 x 0.1 x 2 at (0, 0, 1)
}

TEST_F(RaycastTest, ShapesFromASceneFile) {
    const Json doc = Json::parse(R"({"name": "T", "objects": [
        {"name": "Ball", "position": [0, 10, 0], "components": [{"type": "SphereCollider", "fields": {"radius": 2}}]},
        {"name": "Pill", "position": [0, 20, 0], "scale": [1, 2, 1],
         "components": [{"type": "CapsuleCollider", "fields": {"radius": 0.5, "height": 3, "direction": 0}}]}
    ]})");
    auto roots = SceneLoader(engine()).buildScene("test", doc);
    engine().world().bringSceneToLife(std::move(roots), engine().world().activeScene());
    // The capsule lies along X: 3 long, its radius 0.5 scaled by the larger cross scale (2).
    struct Case {
        Vec3 origin, direction;
        float distance;
        float facing;  // dot of the hit normal and the ray
        const char* what;
    };
    const float capY = std::sqrt(1 - 0.7f * 0.7f);  // the cap 0.7 beyond its centre
    const Case cases[] = {
        {{0, 10, -10}, {0, 0, 1}, 8.0f, -1, "sphere"},
        {{-10, 20, 0}, {1, 0, 0}, 8.5f, -1, "capsule, -X cap"},
        {{10, 20, 0}, {-1, 0, 0}, 8.5f, -1, "capsule, +X cap"},
        {{0.4f, 30, 0}, {0, -1, 0}, 9.0f, -1, "capsule side"},
        {{1.2f, 30, 0}, {0, -1, 0}, 10.0f - capY, -capY, "capsule cap seen from above"},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        ASSERT_TRUE(phys().raycast(c.origin, c.direction, 100, kAllLayers, &hit)) << c.what;
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.what;
        EXPECT_NEAR(glm::dot(hit.normal, c.direction), c.facing, 1e-3f) << c.what;
    }
}

}  // namespace
}  // namespace velmora::test
