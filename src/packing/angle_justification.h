// A rotation puzzle piece: each tap turns it a quarter turn about its own z axis with a short
// scale pulse; after TargetTaps turns it is solved, turns green and is renamed "Solved Patch".
#pragma once

#include "platform/core/asset.h"
#include "platform/core/component.h"
#include "platform/core/event_list.h"
#include "platform/core/type_registry.h"

namespace velmora {

class Material;

class AngleJustification : public Component {
public:
    bool IsTweeining = false;
    float RotatingValue = 0;  // local z angle after the current or last turn (degrees)
    bool Solved = false;
    int NumOfTaps = 0;
    int TargetTaps = 0;
    AssetRef<Material> GreenAmbience;
    // Raised once when the piece becomes solved (the scene binds it to the puzzle's count).
    EventList onSolved;

    static void describe(TypeBuilder<AngleJustification>& t);
    void onStart() override;

    void AngleShift();
    void Checking();
};

// A rotation puzzle: counts the pieces reported solved and, when all are, moves the level to
// its next task.
class PuzzleRadial : public Component {
public:
    bool IsSolved = false;
    int CheckForCorrectRotation = 0;
    std::vector<Ref<SceneObject>> RotateAbleChilds;

    static void describe(TypeBuilder<PuzzleRadial>& t);
    void onStart() override;
    void onUpdate() override;

    void IncerementForSolution();
    void CheckCompletion();
};

}  // namespace velmora
