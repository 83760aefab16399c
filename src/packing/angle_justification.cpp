// Rotation puzzles.
#include "packing/angle_justification.h"

#include "packing/task_controller.h"
#include "platform/core/engine.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/tween/tween_system.h"

namespace velmora {

void AngleJustification::describe(TypeBuilder<AngleJustification>& t) {
    t.field("IsTweeining", &AngleJustification::IsTweeining)
        .field("RotatingValue", &AngleJustification::RotatingValue)
        .field("Solved", &AngleJustification::Solved)
        .field("NumOfTaps", &AngleJustification::NumOfTaps)
        .field("TargetTaps", &AngleJustification::TargetTaps)
        .field("GreenAmbience", &AngleJustification::GreenAmbience)
        .field("onSolved", &AngleJustification::onSolved)
        .op("AngleShift", &AngleJustification::AngleShift)
        .op("Checking", &AngleJustification::Checking);
}

void AngleJustification::onStart() {
    RotatingValue = transform().localEulerAngles().z;
    if (TargetTaps == 0) Checking();
}

void AngleJustification::AngleShift() {
    if (IsTweeining || Solved) return;
    RotatingValue += 90;
    TweenSystem& tw = tweens(engine());
    tw.scaleLocal(object(), {0.05f, 0.05f, 0.1f}, 0.5f).loops(2, LoopMode::Yoyo);
    tw.turnLocal(object(), {0, 0, 1}, 90, 1.0f).onComplete(this, [this] {
        // Snap to the exact angle so no drift builds up over turns.
        transform().setLocalEulerAngles({0, 0, RotatingValue});
        IsTweeining = false;
        NumOfTaps += 1;
        Checking();
    });
    IsTweeining = true;
}

void AngleJustification::Checking() {
    if (Solved || NumOfTaps != TargetTaps) return;
    engine().log().info("yes");
    Solved = true;
    if (auto* r = getComponent<MeshRenderer>(); r && GreenAmbience) {
        if (r->materials.empty()) r->materials.push_back(GreenAmbience);
        else r->materials[0] = GreenAmbience;
    }
    object().setName("Solved Patch");
    onSolved.invoke();
}

void PuzzleRadial::describe(TypeBuilder<PuzzleRadial>& t) {
    t.field("IsSolved", &PuzzleRadial::IsSolved)
        .field("CheckForCorrectRotation", &PuzzleRadial::CheckForCorrectRotation)
        .field("RotateAbleChilds", &PuzzleRadial::RotateAbleChilds)
        .op("IncerementForSolution", &PuzzleRadial::IncerementForSolution)
        .op("CheckCompletion", &PuzzleRadial::CheckCompletion);
}

void PuzzleRadial::onStart() {
    RotateAbleChilds.clear();
    for (auto& c : object().children()) RotateAbleChilds.push_back(Ref<SceneObject>(c.get()));
}

void PuzzleRadial::IncerementForSolution() { CheckForCorrectRotation += 1; }

void PuzzleRadial::onUpdate() {
    if (CheckForCorrectRotation != static_cast<int>(RotateAbleChilds.size()) || IsSolved) return;
    IsSolved = true;
    engine().log().info(" You Have Solved the puzzle");
    if (TaskController::instance) TaskController::instance->TaskUpdate(0);
}

void PuzzleRadial::CheckCompletion() {
    for (auto& piece : RotateAbleChilds) {
        if (!piece || IsSolved) continue;
        if (piece->transform().rotation().z == 0.0f) {
            IsSolved = true;
            engine().log().info("Solved the puzzle");
        }
    }
}

}  // namespace velmora
