// Where the gifts of every shipped level end up: a placed gift (shrunk onto its spot, keeping its
// waiting yaw) lies inside the box's walls in every turn the box takes while it holds the gifts
// (the second flaps turn it a quarter while the gifts stay where they landed), stands on the box's
// floor rather than in it, stays below the open side, and no two placed gifts share room.
#include <array>

#include "../support/game_fixture.h"
#include "level/game_manager.h"
#include "level/save_keys.h"
#include "packing/flap_controller.h"

using namespace velmora;

namespace {

TypeRegistry& registerEverything(TypeRegistry& r) {
    registerModules(r, platformModules());
    registerModules(r, gameModules());
    return r;
}

constexpr float kPlacedHalf = 0.25f / 2 * 1.02f;  // the drop's final scale, ribbons included
constexpr float kTolerance = 0.003f;

struct Box3 {
    Vec3 lo{1e9f}, hi{-1e9f};
};

// The placed gift's corners in the inner box's frame, bounded.
Box3 placedBounds(const Transform& inner, const SceneObject& gift, const SceneObject& spot) {
    Box3 b;
    const Quat turn = gift.transform().rotation();
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner{i & 1 ? kPlacedHalf : -kPlacedHalf, i & 2 ? kPlacedHalf : -kPlacedHalf,
                          i & 4 ? kPlacedHalf : -kPlacedHalf};
        const Vec3 p = inner.inverseTransformPoint(spot.transform().position() + turn * corner);
        b.lo = glm::min(b.lo, p);
        b.hi = glm::max(b.hi, p);
    }
    return b;
}

bool overlap(const Box3& a, const Box3& b) {
    for (int k = 0; k < 3; ++k)
        if (a.hi[k] - kTolerance <= b.lo[k] || b.hi[k] - kTolerance <= a.lo[k]) return false;
    return true;
}

float innerFace(const SceneObject& wall, int axis) {
    const float p = wall.transform().localPosition()[axis], half = wall.transform().localScale()[axis] / 2;
    return p > 0 ? p - half : p + half;
}

class GiftSpotsTest : public ::testing::Test {
protected:
    GiftSpotsTest() : engine(registerEverything(registry), EngineSettings{.assetRoot = "assets"}) {
        installModules(engine, platformModules());
        installModules(engine, gameModules());
        std::string error;
        EXPECT_TRUE(engine.scenes().loadBuildList(error)) << error;
    }
    TypeRegistry registry;
    Engine engine;
};

}  // namespace

TEST_F(GiftSpotsTest, EveryPlacedGiftLiesInsideTheBoxInEachOfItsTurns) {
    engine.prefs().setInt(keys::kLevelNumber, 1);
    engine.scenes().loadNow("GamePlay");
    engine.frame(1.0 / 60);
    gameManager& gm = *gameManager::instance;
    ASSERT_EQ(gm.AllLevelsData.size(), 50u);
    for (int level = 1; level <= 50; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        // A puzzle level holds its packing under Packing.
        SceneObject* level_root = gm.AllLevelsData[level - 1].Levels.get();
        SceneObject& root = level_root->find("Packing") ? *level_root->find("Packing") : *level_root;
        SceneObject* box = root.find("Box");
        SceneObject* inner = root.find("Box/Inner");
        ASSERT_TRUE(box && inner);
        auto* flaps = box->getComponent<FlapController>();
        ASSERT_TRUE(flaps && flaps->flap.size() == 8);
        // The box where the gifts go in (upside down, its first flaps now its floor).
        box->transform().setLocalPosition(flaps->BoxPositionValues);
        box->transform().setLocalEulerAngles(flaps->BoxRotationValues);
        const float right = innerFace(*inner->find("WallRight"), 0), left = innerFace(*inner->find("WallLeft"), 0);
        const float back = innerFace(*inner->find("WallBack"), 2), front = innerFace(*inner->find("WallFront"), 2);
        const float open = -inner->find("WallFront")->transform().localScale().y / 2;  // up out of the box is -y
        const SceneObject* nest = inner->find("GiftNest");
        const float floor = nest->transform().localPosition().y - nest->transform().localScale().y / 2;

        std::vector<std::pair<SceneObject*, SceneObject*>> placed;
        for (int i = 1; SceneObject* gift = root.find("GiftSet/Drags/Gift" + std::to_string(i)); ++i) {
            SceneObject* spot = root.find("GiftSet/Drops/Spot" + std::to_string(i));
            ASSERT_TRUE(spot) << i;
            placed.emplace_back(gift, spot);
        }
        ASSERT_FALSE(placed.empty());
        // Flap 4 presents the box for the gifts; flaps 5 to 7 turn it while they close over them.
        for (size_t f = 4; f < 8; ++f) {
            inner->transform().setLocalEulerAngles(flaps->flap[f].BoxRotation);
            std::vector<Box3> bounds;
            for (auto [gift, spot] : placed) {
                const Box3 b = placedBounds(inner->transform(), *gift, *spot);
                SCOPED_TRACE(gift->name() + " with flap " + std::to_string(f) + " presented");
                EXPECT_GE(b.lo.x, left - kTolerance);
                EXPECT_LE(b.hi.x, right + kTolerance);
                EXPECT_GE(b.lo.z, front - kTolerance);
                EXPECT_LE(b.hi.z, back + kTolerance);
                EXPECT_LE(b.hi.y, floor + kTolerance) << "sunk into the floor";
                EXPECT_LE(b.lo.y, floor - kPlacedHalf) << "its top not clear of the floor";
                EXPECT_GE(b.lo.y, open) << "out past the open side";
                for (size_t k = 0; k < bounds.size(); ++k) EXPECT_FALSE(overlap(b, bounds[k])) << "shares room with gift " << k + 1;
                bounds.push_back(b);
            }
        }
    }
}
