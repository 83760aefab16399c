// The simulated network on an SDK thread: jobs go in through one queue, answers come out through
// another, both behind one mutex; the main thread waits only for answers whose time has come.
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/adsdk/internal/network_runner.h"

namespace velmora {

namespace {

class SdkThreadRunner final : public NetworkRunner {
public:
    explicit SdkThreadRunner(SimulatedNetwork network) : network_(std::move(network)), thread_([this] { run(); }) {}

    ~SdkThreadRunner() override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }

    void submit(NetworkJob job) override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            inbox_.push_back(std::move(job));
        }
        wake_.notify_all();
    }

    std::vector<NetworkAnswer> collect(uint64_t throughSeq) override {
        std::unique_lock<std::mutex> lock(mutex_);
        answeredCv_.wait(lock, [&] { return answeredThrough_ >= throughSeq; });
        std::vector<NetworkAnswer> out;
        out.swap(outbox_);
        return out;
    }

private:
    void run() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stop_ || !inbox_.empty(); });
            if (stop_) return;
            NetworkJob job = std::move(inbox_.front());
            inbox_.pop_front();
            // The decision itself runs outside the lock, as a real SDK's network call would.
            lock.unlock();
            NetworkAnswer answer = network_.answer(job);
            lock.lock();
            outbox_.push_back(std::move(answer));
            answeredThrough_ = job.seq;
            answeredCv_.notify_all();
        }
    }

    SimulatedNetwork network_;  // touched by the SDK thread only
    std::mutex mutex_;
    std::condition_variable wake_, answeredCv_;
    std::deque<NetworkJob> inbox_;
    std::vector<NetworkAnswer> outbox_;
    uint64_t answeredThrough_ = 0;
    bool stop_ = false;
    std::thread thread_;  // last: starts once everything above exists
};

}  // namespace

std::unique_ptr<NetworkRunner> makeSdkThreadRunner(SimulatedNetwork network) {
    return std::make_unique<SdkThreadRunner>(std::move(network));
}

}  // namespace velmora
