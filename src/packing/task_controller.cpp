// Task and mission stepping.
#include "packing/task_controller.h"

#include "level/game_manager.h"
#include "platform/core/engine.h"

namespace velmora {

// Shows the children of an object in turn as a level advances. Both controllers rebuild their
// lists from their children on start, so child order is play order. TaskUpdate raises the number
// and starts a delayed switch, while OnMissionStart switches at once and leaves MissionNum as it
// finds it.
TaskController* TaskController::instance = nullptr;
MissionController* MissionController::instance = nullptr;

void TaskController::describe(TypeBuilder<TaskController>& t) {
    t.field("Tasks", &TaskController::Tasks)
        .field("CurrentTaskNumber", &TaskController::CurrentTaskNumber)
        .op("TaskUpdate", &TaskController::TaskUpdate);
}

void TaskController::onStart() {
    // The first controller started keeps the slot until it is destroyed; a later one does not
    // replace it.
    if (!instance) instance = this;
    Tasks.clear();
    for (auto& c : object().children()) Tasks.push_back(Ref<SceneObject>(c.get()));
    // Turns the default 0 into 1, the number of the first child.
    CurrentTaskNumber += 1;
}

void TaskController::onDestroy() {
    if (instance == this) instance = nullptr;
}

void TaskController::TaskUpdate(int) {
    CurrentTaskNumber += 1;
    startRoutine(showCurrentTask());
    if (gameManager::instance) gameManager::instance->FadingImg();
}

Routine TaskController::showCurrentTask() {
    co_await wait::seconds(1);
    for (auto& t : Tasks)
        if (t) t->setActive(false);
    // Read after the wait, so two updates within that second both show the latest task. Number 2
    // shows Tasks[1]; a number past the end leaves every task hidden.
    const int index = CurrentTaskNumber - 1;
    if (index >= 0 && index < static_cast<int>(Tasks.size()) && Tasks[index]) Tasks[index]->setActive(true);
}

void MissionController::describe(TypeBuilder<MissionController>& t) {
    t.field("Missions", &MissionController::Missions)
        .field("MissionNum", &MissionController::MissionNum)
        .op("OnMissionStart", &MissionController::OnMissionStart);
}

void MissionController::onStart() {
    if (!instance) instance = this;
    Missions.clear();
    for (auto& c : object().children()) Missions.push_back(Ref<SceneObject>(c.get()));
}

void MissionController::onDestroy() {
    if (instance == this) instance = nullptr;
}

void MissionController::OnMissionStart() {
    const int n = static_cast<int>(Missions.size());
    // The two indices are checked separately: MissionNum 0 hides nothing, and a MissionNum equal
    // to the count hides the last mission and shows none.
    if (MissionNum - 1 >= 0 && MissionNum - 1 < n && Missions[MissionNum - 1]) Missions[MissionNum - 1]->setActive(false);
    if (MissionNum >= 0 && MissionNum < n && Missions[MissionNum]) Missions[MissionNum]->setActive(true);
}

}  // namespace velmora
