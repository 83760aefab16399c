// The animation system: the list of running animators (enabled, on active objects), advanced in
// the Animation phase of every frame and given their IK pass in the AfterLateUpdate phase.
// Animators of inactive objects are on no list and cost nothing.
#pragma once

#include <cstddef>
#include <vector>

namespace velmora {

class Animator;
class Engine;

class AnimationSystem {
public:
    explicit AnimationSystem(Engine& engine) : engine_(engine) {}

    // Advances every running animator by its clock's frame time (FramePhase::Animation).
    void advance();
    // The IK pass of every running animator with an IK layer (FramePhase::AfterLateUpdate).
    void runIK();
    size_t runningCount() const;

private:
    friend class Animator;
    void add(Animator& a);
    void remove(Animator& a);
    void compact();

    Engine& engine_;
    std::vector<Animator*> running_;  // null where an animator stopped during a pass
    bool dirty_ = false;
};

}  // namespace velmora
