// Steps through a level's tasks (a rotation puzzle, then the packing) as each is solved, and
// MissionController, which switches from one mission object to the next on a button.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/type_registry.h"

namespace velmora {

class TaskController : public Component {
public:
    static TaskController* instance;

    std::vector<Ref<SceneObject>> Tasks;  // the children, rebuilt on start
    int CurrentTaskNumber = 0;            // 1-based number of the current task

    static void describe(TypeBuilder<TaskController>& t);
    void onStart() override;
    void onDestroy() override;

    // A task was solved (the argument is not used): after 1 s the next task shows.
    void TaskUpdate(int TaskNum);

private:
    Routine showCurrentTask();
};

class MissionController : public Component {
public:
    static MissionController* instance;

    std::vector<Ref<SceneObject>> Missions;  // the children, rebuilt on start
    int MissionNum = 0;

    static void describe(TypeBuilder<MissionController>& t);
    void onStart() override;
    void onDestroy() override;

    // Hides mission MissionNum - 1 and shows mission MissionNum.
    void OnMissionStart();
};

}  // namespace velmora
