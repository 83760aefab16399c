// The shipped gameplay and tutorial scenes, loaded from the real asset folder: every level record
// finds its root, and every hidden level builds without a fault when looked into, and a sample of levels (together they use every seam shape on both tapings,
// every gift count, puzzles of 2 to 4 pieces, countdowns and the last level) and the tutorial
// play through to their end by the stages' own operations on a manual clock, with no warning or
// error on the log.
#include <set>

#include "../support/game_fixture.h"
#include "level/game_manager.h"
#include "level/save_keys.h"
#include "packing/angle_justification.h"
#include "packing/drag_ables.h"
#include "packing/sequence_handler.h"
#include "packing/tape_controller.h"
#include "packing/tutorial_manager.h"

using namespace velmora;

namespace {

// Every module of the binary, registered and installed as the binary does.
TypeRegistry& registerEverything(TypeRegistry& r) {
    registerModules(r, platformModules());
    registerModules(r, gameModules());
    return r;
}

class ContentTest : public ::testing::Test {
protected:
    ContentTest() : engine(registerEverything(registry), EngineSettings{.assetRoot = "assets"}) {
        installModules(engine, platformModules());
        installModules(engine, gameModules());
        engine.log().addListener(Owner::permanent(), [this](LogLevel level, const std::string& line) {
            if (level != LogLevel::Info) problems.push_back(line);
        });
        std::string error;
        EXPECT_TRUE(engine.scenes().loadBuildList(error)) << error;
    }

    void run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += kDt) engine.frame(kDt);
    }
    SceneObject& at(const std::string& path) {
        SceneObject* o = engine.world().findByPath(path);
        if (!o) throw std::runtime_error("no object at " + path);
        return *o;
    }
    bool shown(SceneObject* o) const { return o && o->activeInHierarchy(); }
    SceneObject* levelRoot() { return gameManager::instance->AllLevelsData[gameManager::instance->LevelNumber].Levels.get(); }

    // Four presses of the box-lid button, each waited out (the flap swings, then the next presentation).
    template <class Press>
    void closeFourFlaps(Press press) {
        for (int i = 0; i < 4; ++i) {
            press();
            run(1.6);
        }
    }
    // Holds the tape button for one seam's length (1.2 units: a Progress of 120, corner pauses
    // not counted), lets go and waits for the lift. The roll must have turned at every corner
    // marker of the seam by then.
    template <class Tap>
    void tapeTheSeam(Tap tap) {
        TapeController& tape = *TapeController::instance;
        int corners = 0;
        for (auto& c : tape.object().children()) corners += c->compareTag("Angle") && c->activeSelf();
        tap(true);
        for (int frame = 0; tape.Progress < 119.5 && frame < 600; ++frame) run(kDt);
        tap(false);
        EXPECT_EQ(tape.TapeNum, corners) << tape.object().path();
        run(1.3);
    }
    // Puts each gift on its spot in turn and waits out the freeze after it lands.
    void placeGifts() {
        DragAbles& gifts = *DragAbles::instance;
        for (size_t i = 0; i < gifts.DragObjects.size(); ++i) {
            ASSERT_EQ(gifts.DragObjects[i]->tag(), "DragDrop");
            gifts.DragObjects[i]->transform().setPosition(gifts.DropObjects[i]->transform().position());
            run(1.2);
            EXPECT_EQ(gifts.ObjectCount, static_cast<int>(i) + 1) << gifts.DragObjects[i]->path();
        }
    }

    static constexpr double kDt = 1.0 / 60;
    TypeRegistry registry;
    Engine engine;
    std::vector<std::string> problems;
};

}  // namespace

TEST_F(ContentTest, GameplaySceneHasFiftyLevelsEachWithItsRoot) {
    engine.prefs().setInt(keys::kLevelNumber, 1);
    engine.scenes().loadNow("GamePlay");
    run(kDt);
    gameManager& gm = *gameManager::instance;
    ASSERT_EQ(gm.AllLevelsData.size(), 50u);
    SceneObject& parent = at("/LevelParent");
    ASSERT_EQ(parent.childCount(), 50u);
    std::set<int> puzzleSizes;
    for (int i = 0; i < 50; ++i) {
        const LevelsData& rec = gm.AllLevelsData[i];
        ASSERT_TRUE(rec.Levels) << i;
        EXPECT_EQ(rec.Levels.get(), parent.child(i));
        EXPECT_EQ(rec.Levels->name(), "Level" + std::to_string(i + 1));
        EXPECT_EQ(rec.Levels->activeSelf(), i == 0);
        // Hidden levels are built when first needed: the start of the scene built only the one played.
        EXPECT_EQ(rec.Levels->contentDeferred(), i != 0) << i;
        EXPECT_EQ(rec.IfLevelConsistTime, rec.LevelsTime > 0) << i;
        if (SceneObject* board = rec.Levels->find("Puzzle/Board")) puzzleSizes.insert(static_cast<int>(board->childCount()));
    }
    EXPECT_EQ(puzzleSizes, (std::set<int>{2, 3, 4}));
    EXPECT_TRUE(problems.empty()) << problems.front();
}

class LevelPlayTest : public ContentTest, public ::testing::WithParamInterface<int> {};

TEST_P(LevelPlayTest, PlaysThroughToItsCompletionPanel) {
    const int number = GetParam();
    engine.prefs().setInt(keys::kLevelNumber, number);
    engine.scenes().loadNow("GamePlay");
    run(kDt);
    gameManager& gm = *gameManager::instance;
    EXPECT_TRUE(shown(gm.Tutorial.get()));
    gm.OK_Objective();
    run(0.1);

    // A puzzle comes first: each piece turned until it is solved, then the packing shows.
    if (SceneObject* puzzle = levelRoot()->find("Puzzle/Board")) {
        auto& board = *puzzle->getComponent<PuzzleRadial>();
        EXPECT_EQ(gm.Box.get(), nullptr);  // the packing waits for the puzzle
        EXPECT_FALSE(shown(&at("/Canvas/Hud/LidButton")));
        for (auto& piece : board.RotateAbleChilds) {
            auto& p = *piece->getComponent<AngleJustification>();
            for (int turns = 0; !p.Solved && turns < 4; ++turns) {
                p.AngleShift();
                run(1.1);
            }
            EXPECT_TRUE(p.Solved) << piece->path();
        }
        run(0.1);
        EXPECT_TRUE(board.IsSolved);
        run(1.1);
        EXPECT_FALSE(shown(&board.object()));
    }
    SceneObject* box = gm.Box.get();
    ASSERT_NE(box, nullptr) << "the box did not register with the level controller";
    ASSERT_TRUE(box->isDescendantOf(levelRoot()));
    auto lid = [&] { gm.OnBoxLid(); };
    auto tap = [&](bool down) { gm.OnTap(down); };

    closeFourFlaps(lid);
    tapeTheSeam(tap);
    ASSERT_EQ(SequenceHandler::instance->TapingCount, 1) << "the first taping did not pass";
    gm.OnBoxLid();  // turns the box over and moves it into place
    run(2.2);
    ASSERT_TRUE(shown(SequenceHandler::instance->GiftPlacing.get()));
    placeGifts();
    run(2.2);
    ASSERT_TRUE(shown(SequenceHandler::instance->Flapping.get()));
    closeFourFlaps(lid);
    ASSERT_TRUE(shown(SequenceHandler::instance->Taping2nd.get()));
    tapeTheSeam(tap);
    EXPECT_TRUE(gm.IsCompleted);
    EXPECT_FALSE(gm.isGameOver);
    run(1.3);
    EXPECT_TRUE(shown(gm.Dialogs[number == 50 ? 2 : 1].get()));
    EXPECT_EQ(engine.prefs().getInt(keys::kLevelNumber), number == 50 ? 50 : number + 1);
    EXPECT_TRUE(problems.empty()) << problems.front();
}

// Together these use every seam shape on each taping, 1 to 6 gifts, puzzles of 2, 3 and 4 pieces,
// countdowns (which the steady pace here must beat) and the last level.
INSTANTIATE_TEST_SUITE_P(Sample, LevelPlayTest, ::testing::Values(3, 5, 8, 14, 16, 20, 30, 50),
                         [](const auto& param) { return "Level" + std::to_string(param.param); });

TEST_F(ContentTest, TutorialTeachesOneLevelAndProceedsToTheGame) {
    engine.prefs().setInt(keys::kLevelNumber, 1);  // as level selection leaves it
    engine.scenes().loadNow("Tutorial");
    run(kDt);
    TutorialManager& tm = *TutorialManager::instance;
    auto hint = [&] {
        int shownHint = -1, count = 0;
        for (size_t i = 0; i < tm.TutorialElement.size(); ++i)
            if (shown(tm.TutorialElement[i].get())) shownHint = static_cast<int>(i), ++count;
        return count == 1 ? shownHint : -1;
    };
    auto lid = [&] { tm.OnBoxLid(); };
    auto tap = [&](bool down) { tm.OnTap(down); };
    ASSERT_EQ(tm.TutorialElement.size(), 4u);
    EXPECT_EQ(hint(), 0);
    closeFourFlaps(lid);
    EXPECT_EQ(hint(), 2);
    tapeTheSeam(tap);
    EXPECT_EQ(hint(), 3);
    tm.OnBoxLid();
    run(2.2);
    EXPECT_EQ(hint(), 1);
    placeGifts();
    run(2.2);
    EXPECT_EQ(hint(), 0);
    closeFourFlaps(lid);
    tapeTheSeam(tap);
    EXPECT_TRUE(shown(tm.TutorialCompleted.get()));
    EXPECT_FALSE(shown(tm.TutorialFail.get()));
    tm.Proceed();
    run(kDt);
    EXPECT_EQ(engine.prefs().getInt(keys::kTutorial), 1);
    EXPECT_EQ(engine.scenes().activeName(), "GamePlay");
    EXPECT_TRUE(problems.empty()) << problems.front();
}

// The first taping shows the whole path of its seam: one guide part per straight part of the
// shape (levels 1, 4 and 16 have 0, 1 and 3 corners), 1.2 units in all, under the tape.
TEST_F(ContentTest, TapingShowsTheWholePathOfItsSeam) {
    for (auto [number, corners] : {std::pair{1, 0}, std::pair{4, 1}, std::pair{16, 3}}) {
        SCOPED_TRACE("level " + std::to_string(number));
        engine.prefs().setInt(keys::kLevelNumber, number);
        engine.scenes().loadNow("GamePlay");
        run(kDt);
        gameManager& gm = *gameManager::instance;
        gm.OK_Objective();
        run(0.1);
        closeFourFlaps([&] { gm.OnBoxLid(); });
        SceneObject* guide = levelRoot()->find("Box/Inner/Taping/Guide");
        ASSERT_TRUE(shown(guide));
        ASSERT_EQ(guide->childCount(), static_cast<size_t>(corners + 1));
        float length = 0;
        for (size_t i = 0; i < guide->childCount(); ++i) {
            const Transform& part = guide->child(i)->transform();
            length += part.localScale().z - 0.035f;
            EXPECT_LT(part.localPosition().y, TapeController::instance->TapeRoll->transform().localPosition().y);
        }
        EXPECT_NEAR(length, 1.2f, 1e-3f);
    }
}
