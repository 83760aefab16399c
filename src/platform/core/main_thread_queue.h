// Work handed to the main thread from other threads (the ads SDK's events), drained at the
// start of every frame. Each post names its target; a post whose target has gone by the time
// it is drained is dropped unrun. The only lock in the engine lives here.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include "platform/core/subscription.h"

namespace velmora {

class MainThreadQueue {
public:
    // Any thread. Build the Owner on the main thread (for instance when the worker is set up)
    // and copy it to the worker: copying an Owner is safe anywhere, reading it is not.
    void post(Owner target, std::function<void()> fn) {
        std::lock_guard<std::mutex> lock(mutex_);
        pending_.push_back({std::move(target), std::move(fn)});
    }
    // Main thread: runs what was posted so far, in order, skipping posts whose target is gone.
    // Work posted while draining waits for the next drain. Returns how many were dropped.
    size_t drain() {
        std::vector<Post> work;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            work.swap(pending_);
        }
        size_t dropped = 0;
        for (Post& p : work) {
            if (p.target.alive()) p.fn();
            else ++dropped;
        }
        return dropped;
    }
    size_t pending() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return pending_.size();
    }

private:
    struct Post {
        Owner target;
        std::function<void()> fn;
    };
    mutable std::mutex mutex_;
    std::vector<Post> pending_;
};

}  // namespace velmora
