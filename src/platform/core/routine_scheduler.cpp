// Timed routine scheduling.
#include "platform/core/routine_scheduler.h"

#include <algorithm>

#include "platform/core/component.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace velmora {

// ---- coroutine plumbing ----------------------------------------------------------------------
// A child starting or ending does not resume the next frame itself (that would need tail calls to
// keep the stack flat, which not every WebAssembly engine has): it suspends, sets `handOff`, and
// the scheduler's resume loop goes on with the new leaf.

void Routine::promise_type::unhandled_exception() {
    if (task) task->error = std::current_exception();
}

void Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    // A failed child ends the whole routine: do not resume its parent.
    if (p.continuation && p.task && !p.task->error) {
        p.task->leaf = Handle::from_address(p.continuation.address());
        p.task->handOff = true;
    }
}

void Routine::await_suspend(Handle parent) noexcept {
    auto& cp = handle_.promise();
    cp.task = parent.promise().task;
    cp.continuation = parent;
    if (cp.task) {
        cp.task->leaf = handle_;
        cp.task->handOff = true;
    }
}

void wait::Wait::await_suspend(Routine::Handle h) const noexcept {
    RoutineTask* task = h.promise().task;
    if (!task) return;
    task->leaf = h;
    task->scheduler->beginWait(*task, clock, seconds);
}

// ---- scheduler -----------------------------------------------------------------------------

RoutineScheduler::~RoutineScheduler() {
    for (auto& t : tasks_)
        if (t && t->root) t->root.destroy();
}

double RoutineScheduler::now(wait::Clock clock) const {
    return clock == wait::Clock::Real ? time_.realtimeSinceStartup() : time_.time();
}

RoutineTask* RoutineScheduler::lookup(RoutineId id) const {
    if (!id.valid() || id.index >= tasks_.size()) return nullptr;
    RoutineTask* t = tasks_[id.index].get();
    return t && t->id == id ? t : nullptr;
}

RoutineId RoutineScheduler::start(Component* owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return {};
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(tasks_.size());
        tasks_.emplace_back();
        generations_.push_back(0);
    }
    auto task = std::make_unique<RoutineTask>();
    task->owner = owner;
    task->root = h;
    task->leaf = h;
    task->scheduler = this;
    task->id = {index, ++generations_[index]};
    h.promise().task = task.get();
    RoutineTask& ref = *task;
    tasks_[index] = std::move(task);
    ++live_;
    if (owner) owner->routines_.push_back(ref.id);
    const RoutineId id = ref.id;
    resume(ref);
    return lookup(id) ? id : RoutineId{};
}

void RoutineScheduler::beginWait(RoutineTask& task, wait::Clock clock, double seconds) {
    task.clock = clock;
    task.waitFrame = time_.frameCount();
    ++task.waitSeq;
    if (clock == wait::Clock::Frame) {
        nextFrame_.push_back({task.id, task.waitSeq});
        return;
    }
    // Carry the leftover of a wait that ended earlier in this frame on the same clock.
    double base = now(clock);
    if (task.leftoverFrame == time_.frameCount() && task.leftoverClock == clock) base = task.leftoverBase;
    task.target = base + std::max(0.0, seconds);
    Entry e{task.target, ++seq_, task.id, task.waitSeq};
    (clock == wait::Clock::Real ? real_ : scaled_).push(e);
}

void RoutineScheduler::resume(RoutineTask& task) {
    task.running = true;
    // A stop from inside does not cut a hand-off short: the routine runs on to its next wait.
    do {
        task.handOff = false;
        task.leaf.resume();
    } while (task.handOff);
    task.running = false;
    if (task.error) {
        try {
            std::rethrow_exception(task.error);
        } catch (const std::exception& e) {
            log_.error(std::string("timed routine stopped by an error: ") + e.what());
        } catch (...) {
            log_.error("timed routine stopped by an unknown error");
        }
        finish(task);
    } else if (task.cancelled || task.root.done()) {
        finish(task);
    }
}

void RoutineScheduler::finish(RoutineTask& task) {
    if (task.owner) {
        auto& list = task.owner->routines_;
        list.erase(std::remove(list.begin(), list.end(), task.id), list.end());
    }
    task.root.destroy();
    const uint32_t index = task.id.index;
    tasks_[index].reset();
    free_.push_back(index);
    --live_;
}

void RoutineScheduler::stop(RoutineId id) {
    RoutineTask* t = lookup(id);
    if (!t) return;
    if (t->running) {
        t->cancelled = true;  // destroyed when its resume returns
        return;
    }
    finish(*t);
}

void RoutineScheduler::resumeDue() {
    const uint64_t frame = time_.frameCount();
    // Next-frame waits first, in the order they were made; waits made during this pass run next frame.
    std::vector<std::pair<RoutineId, uint32_t>> due;
    due.swap(nextFrame_);
    for (auto& [id, seq] : due) {
        RoutineTask* t = lookup(id);
        if (!t || t->waitSeq != seq || t->cancelled) continue;
        if (t->waitFrame >= frame) {
            nextFrame_.push_back({id, seq});
            continue;
        }
        t->leftoverFrame = UINT64_MAX;
        resume(*t);
    }
    for (Heap* heap : {&scaled_, &real_}) {
        const wait::Clock clock = heap == &scaled_ ? wait::Clock::Scaled : wait::Clock::Real;
        const double current = now(clock);
        std::vector<Entry> later;
        while (!heap->empty() && heap->top().target <= current + 1e-9) {
            Entry e = heap->top();
            heap->pop();
            RoutineTask* t = lookup(e.id);
            if (!t || t->waitSeq != e.waitSeq || t->cancelled) continue;
            if (t->waitFrame >= frame) {
                later.push_back(e);
                continue;
            }
            t->leftoverBase = t->target;
            t->leftoverFrame = frame;
            t->leftoverClock = clock;
            resume(*t);
        }
        for (auto& e : later) heap->push(e);
    }
}

}  // namespace velmora
