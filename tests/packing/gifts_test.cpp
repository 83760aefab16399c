// The gift stage (picking, dragging, returning, placing) and rotation puzzles.
#include "../support/game_fixture.h"
#include "packing/angle_justification.h"
#include "packing/drag_ables.h"
#include "packing/gift_drag_and_drop.h"
#include "packing/sequence_handler.h"
#include "packing/task_controller.h"
#include "platform/core/camera.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// Builds small scenes as JSON, loads them through the game fixture, and checks how the gift and
// puzzle components react as frames run. The gift tests go through real pointer input: load()
// brings up the gift stage, screenOf() turns object paths into screen points, and drag() presses,
// moves and releases there. Tags carry the turn order, so placing one gift hands "DragDrop" and
// "Drop" on to the next pair. The puzzle test calls the pieces directly. Components are reached
// through their static instances, so a scene must be loaded and stepped first.
Json gift(int i, float x, bool current) {
    return {{"name", "Gift" + std::to_string(i)},
            {"tag", current ? "DragDrop" : "Untagged"},
            {"position", {x, 0, 0}},
            {"components",
             {{{"type", "BoxCollider"}, {"fields", {{"size", {0.5, 0.5, 0.5}}}}},
              {{"type", "Rigidbody"}, {"fields", {{"isKinematic", true}, {"useGravity", false}}}},
              {{"type", "DropCollisionDetection"}}}}};
}

// Spots lie 3 units from the gifts in z. Neighbours are 1 apart and 0.6 wide, so a 0.5 wide gift
// centred on Spot0 (x from -0.75 to -0.25) stays clear of Spot1, which begins at x = 0.2.
Json spot(int i, float x, bool accepting) {
    return {{"name", "Spot" + std::to_string(i)},
            {"tag", accepting ? "Drop" : "Untagged"},
            {"position", {x, 0, 3}},
            {"components", {{{"type", "BoxCollider"}, {"fields", {{"size", {0.6, 0.6, 0.6}}, {"isTrigger", true}}}}}}};
}

// Two gifts beside two spots, seen from straight above; optionally a lid over the first gift.
std::string giftScene(bool lidOverFirstGift) {
    Json objects = {
        {{"name", "Camera"},
         {"tag", "MainCamera"},
         {"position", {0, 10, 1}},
         {"rotation", {90, 0, 0}},
         {"components", {{{"type", "Camera"}}}}},
        {{"name", "Gifts"},
         {"components", {{{"type", "DragAbles"}}, {{"type", "GameobjectDragAndDrop"}}, {{"type", "EffectsContainer"}}}},
         {"children",
          {{{"name", "Drags"}, {"children", {gift(0, -1, true), gift(1, 1, false)}}},
           {{"name", "Drops"}, {"children", {spot(0, -0.5, true), spot(1, 0.5, false)}}}}}},
        {{"name", "Flapping"}, {"active", false}},
        {{"name", "Taping"}, {"active", false}},
        {{"name", "Sequence"},
         {"components",
          {{{"type", "SequenceHandler"}, {"fields", {{"Flapping", "/Flapping"}, {"Taping", "/Taping"}, {"GiftPlacing", "/Gifts"}}}}}}},
    };
    // The lid must cut the slanted line from the camera at (0, 10, 1) to the gift at (-1, 0, 0).
    // At y = 2 that line passes (-0.8, 2, 0.2), inside the lid's 1 x 1 area around (-1, 0).
    if (lidOverFirstGift)
        objects.push_back({{"name", "Lid"},
                           {"position", {-1, 2, 0}},
                           {"components", {{{"type", "BoxCollider"}, {"fields", {{"size", {1, 0.1, 1}}}}}}}});
    return Json{{"objects", objects}}.dump();
}

// The puzzle test shares this fixture but loads its own scene, so load() must not become part of a
// common setup.
class GiftsTest : public GameTest {
protected:
    void load(bool lid = false) {
        loadScene("GamePlay", giftScene(lid));
        // This frame lets the sequencer enter its opening stage before the switch below.
        step();
        // The sequencer starts in the flap stage; show the gift stage as the box move would.
        SequenceHandler::instance->OnGiftPlacing();
        // Gives the newly shown stage a frame before a test presses on it.
        step();
    }
    // Uses the position at the time of the call and drops the depth. Points passed to drag() are
    // therefore fixed before the press and do not follow a moving gift.
    Vec2 screenOf(const std::string& path) {
        return Vec2(Camera::main(engine.world())->worldToScreenPoint(at(path).transform().position()));
    }
    // Presses at `from`, moves there over `frames` frames, and lets go unless asked not to.
    void drag(Vec2 from, Vec2 to, int frames, bool release = true) {
        // The press gets a frame of its own at the starting point, so picking is decided before
        // the pointer moves.
        engine.input().pointerDown(from);
        step();
        for (int i = 1; i <= frames; ++i) {
            // The float cast keeps the fraction from being cut to 0. With 10 frames, i = 1 covers
            // a tenth of the way and i = 10 lands on the end point.
            engine.input().pointerMove(from + (to - from) * (float(i) / frames));
            step();
        }
        // Without a release the pointer stays down, and the caller has to lift it before starting
        // another drag.
        if (release) {
            engine.input().pointerUp();
            step();
        }
    }
    Vec3 pos(const std::string& path) { return at(path).transform().position(); }
};

}  // namespace

TEST_F(GiftsTest, OnlyTheCurrentGiftCanBePicked) {
    load();
    const Vec3 before = pos("/Gifts/Drags/Gift1");
    drag(screenOf("/Gifts/Drags/Gift1"), {100, 100}, 10);
    EXPECT_EQ(GameobjectDragAndDrop::instance->target.get(), nullptr);
    // Leaves time for a late movement to show up; the comparison after it is exact, with no
    // tolerance.
    run(1.0);
    EXPECT_EQ(pos("/Gifts/Drags/Gift1"), before);
}

TEST_F(GiftsTest, GiftBehindAnotherColliderCannotBePicked) {
    load(true);
    // Gift0 has the "DragDrop" tag, so the lid is what prevents the pick here, unlike in the test
    // above.
    drag(screenOf("/Gifts/Drags/Gift0"), {100, 100}, 5);
    EXPECT_EQ(GameobjectDragAndDrop::instance->target.get(), nullptr);
}

TEST_F(GiftsTest, GiftLetGoAwayFromItsSpotHopsBack) {
    load();
    const Vec3 start = pos("/Gifts/Drags/Gift0");
    // The offset has to lead away from the spots, otherwise the gift could be placed instead of
    // returning.
    const Vec2 away = screenOf("/Gifts/Drags/Gift0") + Vec2(0, -200);
    // Kept pressed so that the dragging state can be seen before the release starts the return.
    drag(screenOf("/Gifts/Drags/Gift0"), away, 10, false);
    EXPECT_TRUE(GameobjectDragAndDrop::instance->isMouseDrag);
    EXPECT_GT(glm::distance(pos("/Gifts/Drags/Gift0"), start), 0.5f);  // it followed the pointer
    engine.input().pointerUp();
    step();
    run(0.6);
    EXPECT_NEAR(glm::distance(pos("/Gifts/Drags/Gift0"), start), 0, 1e-4);
}

TEST_F(GiftsTest, TouchingTheSpotPlacesTheGiftOnceAndMovesOn) {
    load();
    drag(screenOf("/Gifts/Drags/Gift0"), screenOf("/Gifts/Drops/Spot0"), 20, false);  // still pressed
    DragAbles& gifts = *DragAbles::instance;
    GameobjectDragAndDrop& pointer = *GameobjectDragAndDrop::instance;
    // Contact alone places the gift: the count goes up and the drag ends although the button is
    // still down.
    EXPECT_EQ(gifts.ObjectCount, 1);
    EXPECT_TRUE(pointer.IsPlaced);
    EXPECT_FALSE(pointer.isMouseDrag);
    // Both halves of the pair must move on together. The used gift and spot lose their active tags
    // in the same step in which the next two gain theirs.
    EXPECT_EQ(at("/Gifts/Drags/Gift0").tag(), "Dropped");
    EXPECT_EQ(at("/Gifts/Drops/Spot0").tag(), "Untagged");
    EXPECT_EQ(at("/Gifts/Drags/Gift1").tag(), "DragDrop");
    EXPECT_EQ(at("/Gifts/Drops/Spot1").tag(), "Drop");
    // Frozen for a second: a press on the next gift picks nothing.
    engine.input().pointerUp();
    step();
    // Equal end points make this a press in place, one idle move and a release, all well within
    // the freeze.
    drag(screenOf("/Gifts/Drags/Gift1"), screenOf("/Gifts/Drags/Gift1"), 1);
    // Checks just that Gift1 was not picked, leaving open what the target still holds from the
    // first drag.
    EXPECT_NE(pointer.target.get(), &at("/Gifts/Drags/Gift1"));
    run(1.1);
    EXPECT_FALSE(pointer.IsPlaced);
    // The scene sets no scale for the gift, so the 0.25 comes from being placed.
    EXPECT_NEAR(at("/Gifts/Drags/Gift0").transform().localScale().x, 0.25f, 1e-4);

    drag(screenOf("/Gifts/Drags/Gift1"), screenOf("/Gifts/Drops/Spot1"), 20);
    EXPECT_EQ(gifts.ObjectCount, 2);
    // Checked before the delay has passed, so that the later check proves the wait as well as the
    // switch.
    EXPECT_FALSE(at("/Flapping").activeSelf());
    run(2.1);
    EXPECT_TRUE(at("/Flapping").activeSelf());  // the flap stage again, 2 s after the last gift
}

namespace {

// A piece starts at 30 degrees about z and reports its solution to the parent puzzle through
// onSolved. Zero target taps make a piece that needs no turning.
Json piece(int i, int targetTaps) {
    return {{"name", "Piece" + std::to_string(i)},
            {"rotation", {0, 0, 30}},
            {"components",
             {{{"type", "AngleJustification"},
               {"fields",
                {{"TargetTaps", targetTaps},
                 {"onSolved", {{{"target", "/Tasks/Puzzle"}, {"type", "PuzzleRadial"}, {"op", "IncerementForSolution"}}}}}}}}}};
}

}  // namespace

TEST_F(GiftsTest, PuzzlePiecesTurnPerTapAndThePuzzleAdvancesTheTaskOnce) {
    Json tasks = {{"name", "Tasks"},
                  {"components", {{{"type", "TaskController"}}}},
                  {"children",
                   {{{"name", "Puzzle"},
                     {"components", {{{"type", "PuzzleRadial"}}}},
                     {"children", {piece(0, 2), piece(1, 1), piece(2, 0)}}},
                    {{"name", "Packing"}, {"active", false}}}}};
    loadScene("GamePlay", Json{{"objects", {tasks}}}.dump());
    step();
    // Solving renames a piece, so Piece2 is already found under its new name. Look it up before
    // another piece is solved and takes the same name.
    EXPECT_EQ(at("/Tasks/Puzzle/Solved Patch").getComponent<AngleJustification>()->TargetTaps, 0);  // solved from the start
    // Held as a reference because the path to Piece0 stops matching once the piece is solved and
    // renamed.
    auto& first = *at("/Tasks/Puzzle/Piece0").getComponent<AngleJustification>();
    for (int i = 0; i < 4; ++i) first.AngleShift();  // quick taps during a turn are ignored
    run(1.1);
    EXPECT_EQ(first.NumOfTaps, 1);
    // One counted tap adds 90 degrees: 30 becomes 120 here, and the second tap brings it to 210.
    EXPECT_NEAR(first.object().transform().localEulerAngles().z, 120, 0.01);
    first.AngleShift();
    run(1.1);
    EXPECT_TRUE(first.Solved);
    EXPECT_EQ(first.object().name(), "Solved Patch");
    EXPECT_NEAR(first.object().transform().localEulerAngles().z, 210, 0.01);
    first.AngleShift();
    run(1.1);
    EXPECT_EQ(first.NumOfTaps, 2);  // solved pieces ignore taps

    auto& second = *at("/Tasks/Puzzle/Piece1").getComponent<AngleJustification>();
    // Two of the three pieces are solved by now, which must not be enough to advance the task.
    EXPECT_EQ(TaskController::instance->CurrentTaskNumber, 1);
    second.AngleShift();
    run(1.1);
    EXPECT_TRUE(engine.log().contains(" You Have Solved the puzzle"));
    EXPECT_EQ(TaskController::instance->CurrentTaskNumber, 2);
    // The stage roots are given further time to swap after the task number has changed.
    run(1.1);
    EXPECT_TRUE(at("/Tasks/Packing").activeSelf());
    EXPECT_FALSE(at("/Tasks/Puzzle").activeSelf());
    // Sends one report more than there are pieces, to a puzzle that is finished and hidden.
    at("/Tasks/Puzzle").getComponent<PuzzleRadial>()->IncerementForSolution();
    run(0.5);
    EXPECT_EQ(TaskController::instance->CurrentTaskNumber, 2);  // only once
}
