// Scheduled calls: a component's registered operation called by name after a delay in scaled
// seconds, once or repeating, cancellable by name. Calls die with their component.
#pragma once

#include <cstdint>
#include <memory>
#include <queue>
#include <string>
#include <vector>

#include "platform/core/handle.h"

namespace velmora {

class Component;
class Time;
class Log;

class ScheduledCalls {
public:
    ScheduledCalls(const Time& time, Log& log) : time_(time), log_(log) {}

    void add(Component& owner, const std::string& op, float delay, float interval);
    void cancel(const Component& owner, const std::string& op);
    void cancelAll(const Component& owner);
    bool isScheduled(const Component& owner, const std::string& op) const;
    // Makes every call that is due; a call added or rescheduled during the pass that is already
    // due waits for the next frame.
    void runDue();
    size_t pendingCount() const { return live_; }

private:
    struct Call {
        Handle owner;
        std::string op;
        double due;
        float interval;  // <= 0: once
        uint64_t seq;
        uint64_t addedFrame;
        bool cancelled = false;
    };
    struct Order {
        bool operator()(const Call* a, const Call* b) const {
            return a->due != b->due ? a->due > b->due : a->seq > b->seq;
        }
    };

    const Time& time_;
    Log& log_;
    std::vector<std::unique_ptr<Call>> calls_;  // owns every pending call
    std::priority_queue<Call*, std::vector<Call*>, Order> queue_;
    uint64_t seq_ = 0;
    size_t live_ = 0;
};

}  // namespace velmora
