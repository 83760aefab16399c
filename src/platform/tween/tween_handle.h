// The handle a started tween returns: a slot index and a generation, so it reads as dead once
// its tween has ended, been killed or dropped with its target. Its setters configure the tween
// in a chain (`.ease(Ease::InBack).delay(0.2f).onComplete(this, fn)`); on a dead handle they do nothing.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/core/subscription.h"
#include "platform/tween/ease.h"

namespace velmora {

class TweenSystem;

// How the loops after the first play: from the start again, or back and forth.
enum class LoopMode { Restart, Yoyo };

class TweenHandle {
public:
    TweenHandle() = default;

    // True while the tween is waiting out its delay or running.
    bool isAlive() const;
    // Stops the tween; with `complete` it first jumps to its end value and runs its completion.
    void kill(bool complete = false) const;

    TweenHandle ease(Ease e) const;
    // Seconds to wait before starting; the start value is read when the wait is over. Only a
    // tween that has not started yet takes a delay.
    TweenHandle delay(float seconds) const;
    // Runs on unscaled frame time, so the time scale (0 in the pause) does not slow it.
    TweenHandle unscaled(bool on = true) const;
    // Plays `count` times in all (-1: for ever, never completing); `duration` is per loop.
    TweenHandle loops(int count, LoopMode mode = LoopMode::Restart) const;
    // Runs once, in the tween pass, when the last loop ends (not when killed or dropped), and
    // only while `owner` is there: a component passes itself (`onComplete(this, [this] {...})`),
    // since the tweened object may well outlive it.
    TweenHandle onComplete(Owner owner, std::function<void()> fn) const;

    bool operator==(const TweenHandle&) const = default;

private:
    friend class TweenSystem;
    TweenHandle(TweenSystem* system, uint32_t slot, uint32_t generation)
        : system_(system), slot_(slot), generation_(generation) {}

    TweenSystem* system_ = nullptr;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace velmora
