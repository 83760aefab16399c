// Work handed to the main thread from other threads (the ads SDK's events), drained at the
// start of every frame. The only lock in the engine lives here.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace velmora {

class MainThreadQueue {
public:
    void post(std::function<void()> fn) {
        std::lock_guard<std::mutex> lock(mutex_);
        pending_.push_back(std::move(fn));
    }
    void drain() {
        std::vector<std::function<void()>> work;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            work.swap(pending_);
        }
        for (auto& fn : work) fn();
    }

private:
    std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
};

}  // namespace velmora
