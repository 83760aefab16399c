// The running-animator list and its two passes. Animators join and leave it from their enable
// and disable hooks, which may run in the middle of a pass: a leaver's slot is cleared and the
// list compacted after the pass; a joiner is appended and runs from the next pass.
#include "platform/anim/animation_system.h"

#include <algorithm>

#include "platform/anim/animator.h"
#include "platform/core/engine.h"

namespace velmora {

void AnimationSystem::add(Animator& a) {
    if (a.slot_ >= 0) return;
    a.slot_ = static_cast<int>(running_.size());
    running_.push_back(&a);
}

void AnimationSystem::remove(Animator& a) {
    if (a.slot_ < 0) return;
    running_[a.slot_] = nullptr;
    a.slot_ = -1;
    dirty_ = true;
}

void AnimationSystem::compact() {
    if (!dirty_) return;
    running_.erase(std::remove(running_.begin(), running_.end(), nullptr), running_.end());
    for (size_t i = 0; i < running_.size(); ++i) running_[i]->slot_ = static_cast<int>(i);
    dirty_ = false;
}

void AnimationSystem::advance() {
    const Time& time = engine_.time();
    const float scaled = time.deltaTime(), unscaled = time.unscaledDeltaTime();
    const size_t n = running_.size();
    for (size_t i = 0; i < n; ++i)
        if (Animator* a = running_[i]) a->advance(a->updateMode == AnimatorUpdateMode::UnscaledTime ? unscaled : scaled);
    compact();
}

void AnimationSystem::runIK() {
    const size_t n = running_.size();
    for (size_t i = 0; i < n; ++i)
        if (Animator* a = running_[i]) a->runIK();
    compact();
}

size_t AnimationSystem::runningCount() const {
    return static_cast<size_t>(std::count_if(running_.begin(), running_.end(), [](Animator* a) { return a != nullptr; }));
}

}  // namespace velmora
