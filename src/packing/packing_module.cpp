// The packing gameplay's type table.
#include "packing/packing_module.h"

#include "packing/angle_justification.h"
#include "packing/auto_player.h"
#include "packing/drag_ables.h"
#include "packing/drop_collision_detection.h"
#include "packing/effects_container.h"
#include "packing/flap_controller.h"
#include "packing/gift_drag_and_drop.h"
#include "packing/rotate_around.h"
#include "packing/sequence_handler.h"
#include "packing/show_on_stage_enter.h"
#include "packing/tape_controller.h"
#include "packing/tape_roller.h"
#include "packing/tape_path_guide.h"
#include "packing/tape_strip.h"
#include "packing/task_controller.h"
#include "packing/tutorial_manager.h"

namespace velmora {

void registerPackingTypes(TypeRegistry& r) {
    r.addRecord<Flap>("Flap");
    r.addRecord<Mask>("Mask");
    r.addComponent<SequenceHandler>("SequenceHandler");
    r.addComponent<TaskController>("TaskController");
    r.addComponent<MissionController>("MissionController");
    r.addComponent<FlapController>("FlapController");
    r.addComponent<TapeController>("TapeController");
    r.addComponent<TapeRoller>("TapeRoller");
    r.addComponent<GetTransition>("GetTransition");
    r.addComponent<TapeStrip>("TapeStrip");
    r.addComponent<TapePathGuide>("TapePathGuide");
    r.addComponent<RotateAround>("RotateAround");
    r.addComponent<DragAbles>("DragAbles");
    r.addComponent<GameobjectDragAndDrop>("GameobjectDragAndDrop");
    r.addComponent<DropCollisionDetection>("DropCollisionDetection");
    r.addComponent<EffectsContainer>("EffectsContainer");
    r.addComponent<AngleJustification>("AngleJustification");
    r.addComponent<PuzzleRadial>("PuzzleRadial");
    r.addComponent<TutorialManager>("TutorialManager");
    r.addComponent<ShowOnStageEnter>("ShowOnStageEnter");
    r.addComponent<AutoPlayer>("AutoPlayer");
}

const Module modules::packing{
    .name = "packing",
    .registerTypes = registerPackingTypes,
};

}  // namespace velmora
