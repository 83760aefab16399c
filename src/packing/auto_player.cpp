// The game playing itself.
#include "packing/auto_player.h"

#include "level/game_manager.h"
#include "packing/angle_justification.h"
#include "packing/drag_ables.h"
#include "packing/flap_controller.h"
#include "packing/gift_drag_and_drop.h"
#include "packing/tape_controller.h"
#include "packing/task_controller.h"
#include "platform/core/engine.h"

namespace velmora {

void AutoPlayer::describe(TypeBuilder<AutoPlayer>& t) {
    t.field("rounds", &AutoPlayer::rounds).field("completed", &AutoPlayer::completed);
}

void AutoPlayer::onStart() { startRoutine(playAll()); }

Routine AutoPlayer::playAll() {
    while (rounds < 0 || completed < rounds) {
        // A level starts with a fresh load of the gameplay scene.
        while (!gameManager::instance || engine().scenes().activeName() != "GamePlay") co_await wait::nextFrame();
        co_await playLevel();
        if (rounds >= 0 && completed >= rounds) break;
        if (gameManager::instance) gameManager::instance->Next();
        co_await wait::seconds(3.5);
    }
    engine().log().info("autoplay: " + std::to_string(completed) + " levels played");
    engine().app().quit();
}

Routine AutoPlayer::playLevel() {
    gameManager* gm = gameManager::instance;
    const int level = gm->LevelNumber + 1;
    co_await wait::seconds(0.5);
    gm->OK_Objective();
    co_await wait::seconds(0.3);
    co_await solvePuzzle();
    co_await closeFlaps(4);
    co_await tape();
    gameManager::instance->OnBoxLid();  // turns the box over and puts it in place
    co_await wait::seconds(2.5);
    co_await placeGifts();
    co_await wait::seconds(2.3);
    co_await closeFlaps(4);
    co_await tape();
    co_await wait::seconds(2.0);
    if (gameManager::instance && gameManager::instance->IsCompleted) {
        ++completed;
        engine().log().info("autoplay: level " + std::to_string(level) + " complete");
    } else {
        engine().log().warning("autoplay: level " + std::to_string(level) + " did not complete");
        completed = rounds >= 0 ? rounds : completed;  // stop rather than loop on a stuck level
    }
}

Routine AutoPlayer::solvePuzzle() {
    if (!TaskController::instance) co_return;
    // Each piece of the shown puzzle: tap until solved, a turn at a time.
    for (;;) {
        AngleJustification* next = nullptr;
        engine().world().forEachObject([&](SceneObject& o) {
            if (!o.activeInHierarchy()) return true;
            if (auto* p = o.getComponent<AngleJustification>(); p && !p->Solved) next = p;
            return next == nullptr;
        });
        if (!next) break;
        Ref<AngleJustification> piece(next);
        while (piece && !piece->Solved) {
            piece->AngleShift();
            co_await wait::seconds(1.1);
        }
    }
    co_await wait::seconds(1.5);  // the task list moves on to the packing
}

Routine AutoPlayer::closeFlaps(int count) {
    for (int i = 0; i < count; ++i) {
        if (gameManager::instance) gameManager::instance->OnBoxLid();
        co_await wait::seconds(1.6);
    }
}

Routine AutoPlayer::tape() {
    if (!gameManager::instance || !TapeController::instance) co_return;
    Ref<TapeController> controller(TapeController::instance);
    gameManager::instance->OnTap(true);
    // Hold for 1.2 s of advance, corner pauses not counted: the middle of the passing range.
    while (controller && controller->Progress < 120) co_await wait::nextFrame();
    if (gameManager::instance) gameManager::instance->OnTap(false);
    co_await wait::seconds(1.5);
}

Routine AutoPlayer::placeGifts() {
    DragAbles* gifts = DragAbles::instance;
    GameobjectDragAndDrop* pointer = GameobjectDragAndDrop::instance;
    if (!gifts || !pointer) co_return;
    for (size_t i = 0; i < gifts->DragObjects.size(); ++i) {
        Ref<SceneObject> gift = gifts->DragObjects[i];
        Ref<SceneObject> spot = i < gifts->DropObjects.size() ? gifts->DropObjects[i] : Ref<SceneObject>();
        if (!gift || !spot) continue;
        // Carried as a finger would: picked, then moved onto its spot over a few frames.
        pointer->target = gift;
        const Vec3 from = gift->transform().position(), to = spot->transform().position();
        for (int f = 1; f <= 20 && gift && DragAbles::instance && DragAbles::instance->ObjectCount <= static_cast<int>(i); ++f) {
            gift->transform().setPosition(from + (to - from) * (f / 20.0f));
            co_await wait::nextFrame();
        }
        co_await wait::seconds(1.2);
    }
}

void startAutoplay(Engine& engine, int rounds) {
    SceneObject& o = engine.world().createObject("AutoPlayer");
    engine.world().keepAcrossLoads(o);
    o.addComponent<AutoPlayer>()->rounds = rounds < 0 ? -1 : rounds;
    if (engine.scenes().activeName() != "GamePlay") engine.scenes().load("GamePlay");
}

}  // namespace velmora
