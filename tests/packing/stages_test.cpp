// The packing stages: the sequencer and its hints, flap presses, taping verdicts and corners.
#include "../support/game_fixture.h"
#include "packing/flap_controller.h"
#include "packing/sequence_handler.h"
#include "packing/tape_controller.h"
#include "packing/tutorial_manager.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// Builds two kinds of JSON scene, one with an eight-flap box and one with a tape roll, and steps
// them through the packing stages. The sequencer shows one stage root at a time and picks a
// tutorial hint to match. Closing four flaps leads to taping, then the box turns and moves to the
// gifts, and the last four flaps lead to the second taping. The components share state through
// static instances, such as TapingCount and IsBoxRotating, which some tests set by hand to stand
// for a stage they skip. The root names here must match the paths in sequencer().
Json stageRoots() {
    return Json::array({{{"name", "Flapping"}}, {{"name", "Taping"}, {"active", false}},
                        {{"name", "Taping2nd"}, {"active", false}}, {{"name", "Gifts"}, {"active", false}},
                        {{"name", "FailPopup"}, {"active", false}}});
}

// The paths are absolute, so a scene that uses this also needs a "Stages" object holding
// stageRoots().
Json sequencer() {
    return {{"name", "Sequence"},
            {"components",
             {{{"type", "SequenceHandler"},
               {"fields",
                {{"Flapping", "/Stages/Flapping"},
                 {"Taping", "/Stages/Taping"},
                 {"Taping2nd", "/Stages/Taping2nd"},
                 {"GiftPlacing", "/Stages/Gifts"},
                 {"FailPopup", "/Stages/FailPopup"}}}}}}};
}

// The order of the hints matters. The tests expect 0 for flaps, 1 for gifts, 2 for taping and 3
// for flaps while the box is due to turn. The hints start active, so seeing just one proves that
// the others were hidden.
Json tutorial() {
    Json hints = Json::array();
    for (int i = 0; i < 4; ++i) hints.push_back({{"name", "Hint" + std::to_string(i)}});
    return {{"name", "Tutorial"},
            {"components",
             {{{"type", "TutorialManager"},
               {"fields",
                {{"TutorialElement", {"/Tutorial/Hint0", "/Tutorial/Hint1", "/Tutorial/Hint2", "/Tutorial/Hint3"}},
                 {"TutorialCompleted", "/Tutorial/Done"},
                 {"TutorialFail", "/Tutorial/Failed"}}}}}},
            {"children", [&] {
                 // Copies the hints and adds the two result popups, both hidden, so that a popup
                 // seen later was opened by a verdict.
                 Json c = hints;
                 c.push_back({{"name", "Done"}, {"active", false}});
                 c.push_back({{"name", "Failed"}, {"active", false}});
                 return c;
             }()}};
}

// A box of eight flaps under the flap stage: flap i turns to +90 about x; the inner box presents
// flap i at (0, 45 i, 0).
Json box() {
    Json flaps = Json::array(), doors = Json::array();
    for (int i = 0; i < 8; ++i) {
        doors.push_back({{"name", "Door" + std::to_string(i)}});
        // Door paths are relative to the box, and both lists grow in the same loop so that flap i
        // refers to Door i. Flap 1 is presented at 45 degrees and flap 7 at 315.
        flaps.push_back({{"Door", "./Inner/Door" + std::to_string(i)}, {"FlapCloseTrans", {90, 0, 0}}, {"BoxRotation", {0, 45 * i, 0}}});
    }
    // The waits in the tests depend on these times. 1.1 s covers the 1 s box turn, and 1.6 s
    // covers a 0.5 s flap closing plus the turn to the next flap. Raise the waits if the times
    // grow.
    return {{"name", "Box"},
            {"tag", "Box"},
            {"components",
             {{{"type", "FlapController"},
               {"fields",
                {{"flap", flaps},
                 {"InputButton", "/Stages/Flapping/LidButton"},
                 {"TapeOnBackSide", "/Stages/BackTape"},
                 {"BoxHavingGifts", "/Stages/BoxWithGifts"},
                 {"TimeOfFlaping", 0.5},
                 {"BoxRotationTime", 1.0},
                 {"BoxRotationValues", {180, 0, 0}},
                 {"BoxPositionValues", {0, 0, 2}}}}}}},
            {"children", {{{"name", "Inner"}, {"children", doors}}}}};
}

// Also used by the taping tests, which load their own scene. shownHints() needs a scene that
// contains the tutorial.
class StagesTest : public GameTest {
protected:
    void loadPacking(bool withTutorial) {
        // Flapping must stay first in stageRoots(), because the lid button and its component are
        // attached by index 0 below.
        Json stages = {{"name", "Stages"}, {"children", stageRoots()}};
        // As in the game: the box beside the stage roots, its lid button under the flap stage,
        // brought back each time the flap stage shows.
        stages["children"][0]["children"] = {{{"name", "LidButton"}}};
        stages["children"][0]["components"] = {{{"type", "ShowOnStageEnter"}, {"fields", {{"targets", {"./LidButton"}}}}}};
        // box() names its targets under "/Stages", so the back tape and the gift box are added
        // beside it, both hidden until the flap controller shows them.
        stages["children"].push_back(box());
        stages["children"].push_back({{"name", "BackTape"}, {"active", false}});
        stages["children"].push_back({{"name", "BoxWithGifts"}, {"active", false}});
        Json objects = {stages, sequencer()};
        if (withTutorial) objects.push_back(tutorial());
        loadScene("Tutorial", Json{{"objects", objects}}.dump());
        step();
    }
    // Takes the parents into account, so an active object under a hidden stage counts as not
    // shown.
    bool shown(const std::string& path) { return at(path).activeInHierarchy(); }
    // Returns every visible hint in ascending order. Comparing with a list of one therefore also
    // proves that the other three are hidden.
    std::vector<int> shownHints() {
        std::vector<int> out;
        for (int i = 0; i < 4; ++i)
            if (shown("/Tutorial/Hint" + std::to_string(i))) out.push_back(i);
        return out;
    }
};

}  // namespace

TEST_F(StagesTest, SequencerSwitchesStagesAndShowsOneHint) {
    loadPacking(true);
    SequenceHandler& seq = *SequenceHandler::instance;
    EXPECT_TRUE(shown("/Stages/Flapping"));
    EXPECT_EQ(shownHints(), std::vector<int>{0});
    seq.OnTaping();
    EXPECT_TRUE(shown("/Stages/Taping"));
    EXPECT_FALSE(shown("/Stages/Flapping"));
    EXPECT_EQ(shownHints(), std::vector<int>{2});
    // With this flag set the flap stage asks for hint 3 instead of the hint 0 seen at the start.
    TutorialManager::instance->IsBoxRotating = true;
    seq.OnFlapping();
    EXPECT_EQ(shownHints(), std::vector<int>{3});
    EXPECT_FALSE(shown("/Stages/Taping"));
    seq.OnGiftPlacing();
    EXPECT_EQ(shownHints(), std::vector<int>{1});
    // After the first pass the second taping root shows; the first keeps the state it had.
    seq.TapingCount = 1;
    // Switched on by hand so that a call which still touched the first root would be noticed.
    at("/Stages/Taping").setActive(true);
    seq.OnTaping();
    EXPECT_TRUE(shown("/Stages/Taping2nd"));
    EXPECT_TRUE(shown("/Stages/Taping"));
}

TEST_F(StagesTest, SequencerWithoutTutorialOnlySwitchesRoots) {
    loadPacking(false);
    SequenceHandler::instance->OnGiftPlacing();
    EXPECT_TRUE(shown("/Stages/Gifts"));
    // Confirms that the scene really has no tutorial, so the switch above worked without one.
    EXPECT_EQ(TutorialManager::instance, nullptr);
}

TEST_F(StagesTest, FlapPressesDuringAMoveAreIgnoredAndNoFlapIsSkipped) {
    loadPacking(true);
    FlapController& flaps = *at("/Stages/Box").getComponent<FlapController>();
    // tutorial() sets no Box field, so the manager must have found the box by itself.
    EXPECT_EQ(TutorialManager::instance->Box.get(), &at("/Stages/Box"));
    // A press during the very first presentation is accepted (the lock starts clear).
    flaps.CloseTheFlap();
    // Ten more presses, one per frame, while the first flap is still moving. They must be neither
    // counted nor saved up for later.
    for (int i = 0; i < 10; ++i) {
        flaps.CloseTheFlap();
        step();
    }
    run(1.5);
    EXPECT_EQ(flaps.count, 1);
    EXPECT_NEAR(at("/Stages/Box/Inner/Door0").transform().localEulerAngles().x, 90, 0.01);
    // Door1 still open shows that the extra presses did not carry over to the next flap.
    EXPECT_NEAR(at("/Stages/Box/Inner/Door1").transform().localEulerAngles().x, 0, 0.01);
    // Presented flap 1: the inner box turned to 45 degrees.
    EXPECT_NEAR(at("/Stages/Box/Inner").transform().localEulerAngles().y, 45, 0.01);
    // The lock has to be clear again at the end, or the next flap could never be closed.
    EXPECT_FALSE(flaps.IsTapping);
}

TEST_F(StagesTest, HalfWayHandsOverToTapingThenTheBoxTurnsAndMoves) {
    loadPacking(true);
    FlapController& flaps = *at("/Stages/Box").getComponent<FlapController>();
    // Each wait lets the flap finish and the next one be presented, since a press during the move
    // would be lost.
    for (int i = 0; i < 4; ++i) {
        flaps.CloseTheFlap();
        run(1.6);
    }
    EXPECT_EQ(flaps.count, 4);
    EXPECT_TRUE(flaps.IsBoxTime);
    EXPECT_TRUE(TutorialManager::instance->IsBoxRotating);
    EXPECT_TRUE(shown("/Stages/Taping"));
    EXPECT_TRUE(shown("/Stages/BackTape"));
    // Reads the button's own flag. Its stage is hidden at this point, so shown() would be false
    // whatever the button's state.
    EXPECT_FALSE(at("/Stages/Flapping/LidButton").activeSelf());

    // The taping passes: the flap stage shows again, the next press turns the box, then moves it.
    SequenceHandler::instance->TapingCount = 1;
    // TapingCount was set by hand because no tape is laid here. It also makes the second handover
    // below choose Taping2nd instead of Taping.
    SequenceHandler::instance->OnFlapping();
    EXPECT_TRUE(at("/Stages/Flapping/LidButton").activeSelf());  // back with its stage
    // While IsBoxTime is set a press turns the box and closes no flap, which is why the count
    // later ends at exactly 8.
    flaps.CloseTheFlap();
    run(1.1);
    EXPECT_FALSE(flaps.IsBoxTime);
    // Compares quaternions because a half turn about x can be read back as different Euler angles.
    // The absolute value is needed since q and -q are the same rotation.
    EXPECT_NEAR(glm::abs(glm::dot(at("/Stages/Box").transform().localRotation(), quatFromEulerDegrees({180, 0, 0}))), 1, 1e-4);
    // The gift stage has to wait for the move that follows the turn, so it must still be hidden
    // between the two.
    EXPECT_FALSE(shown("/Stages/Gifts"));
    run(1.1);
    EXPECT_NEAR(at("/Stages/Box").transform().localPosition().z, 2, 1e-4);
    EXPECT_TRUE(shown("/Stages/Gifts"));
    EXPECT_TRUE(shown("/Stages/BoxWithGifts"));
    EXPECT_FALSE(TutorialManager::instance->IsBoxRotating);

    // The other four flaps, then the second taping; later presses do nothing.
    SequenceHandler::instance->OnFlapping();
    EXPECT_TRUE(at("/Stages/Flapping/LidButton").activeSelf());
    // Closes flaps 4 to 7; the earlier presses closed 0 to 3.
    for (int i = 0; i < 4; ++i) {
        flaps.CloseTheFlap();
        run(1.6);
    }
    EXPECT_TRUE(flaps.IsCompleted);
    EXPECT_TRUE(shown("/Stages/Taping2nd"));
    // All eight flaps are closed, so one more press must not push the count past the end of the
    // list.
    flaps.CloseTheFlap();
    run(1.1);
    EXPECT_EQ(flaps.count, 8);
}

TEST(TapeVerdict, Ranges) {
    // The lower limit is excluded and the upper one included: 90 is still too short, while 155
    // still passes. The values just beside each limit pin this down.
    const std::pair<float, TapeVerdict> cases[] = {{0, TapeVerdict::TooShort},     {89.9f, TapeVerdict::TooShort},
                                                   {90, TapeVerdict::TooShort},    {90.1f, TapeVerdict::Pass},
                                                   {120, TapeVerdict::Pass},       {155, TapeVerdict::Pass},
                                                   {155.1f, TapeVerdict::TooLong}, {400, TapeVerdict::TooLong}};
    for (auto [progress, verdict] : cases) EXPECT_EQ(judgeTape(progress), verdict) << progress;
}

namespace {

// A taping stage with a roll, four strips and (optionally) a corner marker 0.4 units ahead of
// the roll, which runs along -z.
std::string tapingScene(bool withCorner) {
    Json strips = Json::array(), masks = Json::array();
    for (int i = 0; i < 4; ++i) {
        // Only the first strip starts visible; later ones appear as the roll passes corners.
        strips.push_back({{"name", "Strip" + std::to_string(i)}, {"active", i == 0}});
        masks.push_back({{"TapeMaskObj", "/Stage/Strip" + std::to_string(i)}});
    }
    // This object is "Stage", separate from the "Stages" object that holds the sequencer's roots.
    // Both are needed in the scene.
    Json stage = {{"name", "Stage"},
                  {"components",
                   {{{"type", "TapeController"},
                     {"fields", {{"TapeRoll", "/Stage/Roll"}, {"InputButton", "/Stage/TapeButton"}, {"TapeMasks", masks}}}}}},
                  {"children", strips}};
    stage["children"].push_back({{"name", "TapeButton"}});
    stage["children"].push_back(
        {{"name", "Roll"},
         {"components",
          {{{"type", "TapeRoller"}},
           {{"type", "Rigidbody"}, {"fields", {{"isKinematic", true}, {"useGravity", false}}}},
           {{"type", "SphereCollider"}, {"fields", {{"radius", 0.05}, {"isTrigger", true}}}}}}});
    // The marker's near face is at z = -0.35. With a roll radius of 0.05, contact begins once the
    // roll's centre has moved about 0.3 units.
    if (withCorner)
        stage["children"].push_back({{"name", "Corner"},
                                     {"tag", "Angle"},
                                     {"position", {0, 0, -0.4}},
                                     {"components",
                                      {{{"type", "BoxCollider"}, {"fields", {{"size", {0.1, 0.1, 0.1}}, {"isTrigger", true}}}},
                                       {{"type", "GetTransition"}, {"fields", {{"Transition", {0, 90, 0}}}}}}}});
    Json objects = {stage, sequencer(), tutorial(), {{"name", "Stages"}, {"children", stageRoots()}}};
    return Json{{"objects", objects}}.dump();
}

}  // namespace

TEST_F(StagesTest, HoldLengthDecidesTheTutorialVerdict) {
    struct Case {
        double hold;
        bool popupFail, flapsAgain;
    };
    // Progress grows by 100 per second held: 0.5 s gives 50 (too short), 1.2 s gives 120 (pass)
    // and 2 s gives 200 (too long). The first case is a tap of about two frames.
    const Case cases[] = {{2.0 / 60, true, false}, {0.5, true, false}, {1.2, false, true}, {2.0, true, false}};
    for (const Case& c : cases) {
        // A fresh scene for each case resets the progress and the taping count, so the instances
        // must be fetched again after it.
        loadScene("Tutorial", tapingScene(false));
        step();
        TapeController& tape = *TapeController::instance;
        EXPECT_EQ(TutorialManager::instance->Tape.get(), &at("/Stage"));
        // Goes through the tutorial manager instead of the tape controller, which also tests the
        // link between them.
        TutorialManager::instance->OnTap(true);
        run(c.hold);
        TutorialManager::instance->OnTap(false);
        // The tolerance of 2 equals 0.02 s of holding, enough for rounding to whole frames.
        EXPECT_NEAR(tape.Progress, c.hold * 100, 2.0);
        // The verdict is checked after the lift, not right at the release.
        run(1.2);  // the lift
        EXPECT_EQ(at("/Tutorial/Failed").activeSelf(), c.popupFail) << c.hold;
        EXPECT_EQ(SequenceHandler::instance->TapingCount, c.flapsAgain ? 1 : 0) << c.hold;
        EXPECT_FALSE(at("/Stage/TapeButton").activeSelf());
        if (c.flapsAgain) {
            // The path has no "/Stage" in it, so it matches the strip only after it was detached.
            EXPECT_FALSE(at("/Strip0").activeSelf());  // detached, then hidden
        }
    }
}

TEST_F(StagesTest, CornerTurnsTheRollAndPausesProgress) {
    loadScene("Tutorial", tapingScene(true));
    step();
    TapeController& tape = *TapeController::instance;
    tape.OnTap(true);
    run(0.5);  // reaches the corner after ~0.35 s of advance
    // The hold is still on from here to the end of the test. Any stop in progress therefore comes
    // from the turn and not from a release.
    EXPECT_TRUE(tape.IsGettingTurn);
    EXPECT_EQ(tape.TapeNum, 1);
    EXPECT_TRUE(at("/Stage/Strip1").activeSelf());
    EXPECT_EQ(at("/Strip0").parent(), nullptr);  // the laid strip stays where it is
    const float during = tape.Progress;
    run(0.3);
    EXPECT_FLOAT_EQ(tape.Progress, during);  // turning adds nothing
    run(1.0);
    EXPECT_FALSE(tape.IsGettingTurn);
    // The 90 degrees come from the Transition value on the corner marker.
    EXPECT_NEAR(at("/Stage/Roll").transform().localEulerAngles().y, 90, 0.01);
    // Progress picks up again after the turn without a new press.
    EXPECT_GT(tape.Progress, during);
}

TEST_F(StagesTest, FourthCornerShowsNoFurtherStrip) {
    loadScene("Tutorial", tapingScene(false));
    step();
    TapeController& tape = *TapeController::instance;
    // Calls the corner step directly, so no marker is needed. TapeNum goes 1, 2, 3 and then stays,
    // as there are just four strips.
    for (int i = 0; i < 4; ++i) tape.UpdateMask();
    EXPECT_EQ(tape.TapeNum, 3);
    // The three finished strips have moved to the scene root and stay visible, while the last one
    // remains under the stage.
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(at(i < 3 ? "/Strip" + std::to_string(i) : "/Stage/Strip3").activeSelf());
}
