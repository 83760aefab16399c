// The simulated network run inline: each collect() answers every job asked for so far, on the
// main thread, as a step of the main loop (for a build without threads).
#include "platform/adsdk/internal/network_runner.h"

namespace velmora {

namespace {

class InlineRunner final : public NetworkRunner {
public:
    explicit InlineRunner(SimulatedNetwork network) : network_(std::move(network)) {}
    void submit(NetworkJob job) override { inbox_.push_back(std::move(job)); }
    std::vector<NetworkAnswer> collect(uint64_t) override {
        std::vector<NetworkAnswer> out;
        for (const NetworkJob& job : inbox_) out.push_back(network_.answer(job));
        inbox_.clear();
        return out;
    }

private:
    SimulatedNetwork network_;
    std::vector<NetworkJob> inbox_;
};

}  // namespace

std::unique_ptr<NetworkRunner> makeInlineRunner(SimulatedNetwork network) {
    return std::make_unique<InlineRunner>(std::move(network));
}

}  // namespace velmora
