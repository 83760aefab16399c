// The goal zone and the fail contact reaching a level controller whose progress writes are off:
// the goal completes once however often it is entered, each fail-zone contact reports a failure,
// and no key of the packing campaign is written by an outcome, a retry or the menu.
#include "kit/check_triggers.h"
#include "kit/controller.h"
#include "kit/fail_check.h"
#include "kit_fixture.h"
#include "level/game_manager.h"
#include "platform/physics/character_controller.h"

namespace velmora::test {
namespace {

class OutcomeTest : public KitTest {
protected:
    void SetUp() override {
        loadScene("Seek", R"({"objects": [
            {"name": "GameManager", "components": [{"type": "gameManager", "fields": {"WritesProgress": false,
                "Dialogs": ["/Panels/Pause", "/Panels/Complete", "/Panels/Last", "/Panels/Fail", "/Panels/Settings"]}}]},
            {"name": "Panels", "children": [{"name": "Pause"}, {"name": "Complete"}, {"name": "Last"}, {"name": "Fail"}, {"name": "Settings"}]},
            {"name": "Goal", "position": [0, 1, 10], "components": [
                {"type": "BoxCollider", "fields": {"size": [4, 2, 2], "isTrigger": true}},
                {"type": "CheckTriggers", "fields": {"WinFx": "/WinFx"}}]},
            {"name": "WinFx", "active": false},
            {"name": "Lava", "tag": "Fail", "position": [10, 1, 0], "components": [
                {"type": "BoxCollider", "fields": {"size": [2, 2, 4], "isTrigger": true}}]},
            {"name": "Player", "tag": "Player", "components": [
                {"type": "CharacterController", "fields": {"center": [0, 1, 0]}}, {"type": "FailCheck"}]}]})");
        player = &at("/Player");
        events.clear();
    }
    // Puts the character at `where` and lets a physics step see it there.
    void moveTo(const Vec3& where) {
        player->transform().setPosition(where);
        frames(2);
    }
    int packingPrefWrites() const {
        int n = 0;
        for (auto& e : events) n += e["ev"] == "pref" || e["ev"] == "prefs-cleared";
        return n;
    }
    SceneObject* player = nullptr;
};

TEST_F(OutcomeTest, TheGoalCompletesOnceHoweverOftenItIsEntered) {
    for (int i = 0; i < 3; ++i) {
        moveTo(Vec3(0, 0, 10));
        moveTo(Vec3(0, 0, 0));
    }
    EXPECT_TRUE(at("/Goal").getComponent<CheckTriggers>()->IsOnce);
    EXPECT_TRUE(at("/WinFx").activeSelf());
    EXPECT_EQ(count("vibrate"), 1);
    run(1.5);
    EXPECT_TRUE(at("/Panels/Complete").activeSelf());
    EXPECT_FALSE(at("/Panels/Last").activeSelf());
    // Another collider entering does nothing either: only "Player" counts, and only once.
    EXPECT_EQ(packingPrefWrites(), 0);
    gameManager::instance->Retry();
    run(2);
    EXPECT_EQ(packingPrefWrites(), 0);
}

TEST_F(OutcomeTest, EachFailZoneContactReportsAFailure) {
    moveTo(Vec3(10, 0, 0));
    EXPECT_TRUE(at("/Panels/Fail").activeSelf());
    EXPECT_EQ(count("vibrate"), 1);
    // The level controller takes one failure per life; a new life hears the next contact.
    for (int i = 0; i < 2; ++i) {
        gameManager::instance->isGameOver = false;
        moveTo(Vec3(0, 0, 0));
        moveTo(Vec3(10, 0, 0));
    }
    EXPECT_EQ(count("vibrate"), 3);
    // Colliders not tagged "Fail" are no failure.
    gameManager::instance->isGameOver = false;
    at("/Lava").setTag("Untagged");
    moveTo(Vec3(0, 0, 0));
    moveTo(Vec3(10, 0, 0));
    EXPECT_EQ(count("vibrate"), 3);
    EXPECT_EQ(packingPrefWrites(), 0);
}

}  // namespace
}  // namespace velmora::test
