// Resumes timed routines in the routine phase of each frame. Waits are ordered by their end
// time; a wait that ends inside a frame hands the leftover to the routine's next wait, so
// repeated waits do not drift. A routine never resumes in the frame in which it waited.
#pragma once

#include <cstdint>
#include <memory>
#include <queue>
#include <string>
#include <vector>

#include "platform/core/routine.h"

namespace velmora {

class Component;
class Time;
class Log;

struct RoutineTask {
    Component* owner = nullptr;
    Routine::Handle root;
    Routine::Handle leaf;
    wait::Clock clock = wait::Clock::Frame;
    double target = 0;
    uint64_t waitFrame = 0;     // frame in which the current wait began
    uint32_t waitSeq = 0;       // bumps on every new wait; stale queue entries are skipped
    double leftoverBase = 0;    // end time of the wait just finished (carry-over)
    uint64_t leftoverFrame = UINT64_MAX;
    wait::Clock leftoverClock = wait::Clock::Frame;
    bool running = false;
    bool handOff = false;       // control passed to another frame of this routine: resume `leaf` next
    bool cancelled = false;
    std::exception_ptr error;
    RoutineId id;
    class RoutineScheduler* scheduler = nullptr;
};

class RoutineScheduler {
public:
    RoutineScheduler(const Time& time, Log& log) : time_(time), log_(log) {}
    ~RoutineScheduler();

    // Runs the routine until its first wait. Returns an invalid id when it ended at once.
    RoutineId start(Component* owner, Routine routine);
    void stop(RoutineId id);
    // Resumes every routine whose wait has ended. Called once per frame.
    void resumeDue();
    size_t liveCount() const { return live_; }

    // Used by the wait awaiters.
    void beginWait(RoutineTask& task, wait::Clock clock, double seconds);

private:
    struct Entry {
        double target;
        uint64_t seq;
        RoutineId id;
        uint32_t waitSeq;
        bool operator>(const Entry& o) const { return target != o.target ? target > o.target : seq > o.seq; }
    };
    using Heap = std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>>;

    RoutineTask* lookup(RoutineId id) const;
    void resume(RoutineTask& task);
    void finish(RoutineTask& task);
    double now(wait::Clock clock) const;

    const Time& time_;
    Log& log_;
    std::vector<std::unique_ptr<RoutineTask>> tasks_;
    std::vector<uint32_t> generations_;
    std::vector<uint32_t> free_;
    Heap scaled_, real_;
    std::vector<std::pair<RoutineId, uint32_t>> nextFrame_;
    uint64_t seq_ = 0;
    size_t live_ = 0;
};

}  // namespace velmora
