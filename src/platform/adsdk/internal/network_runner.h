// The one seam between the main thread and where the simulated network runs: on an SDK thread of
// its own (desktop, offscreen, headless), or inline as a step of the main loop (a single-threaded
// build). Either way the main thread submits jobs in order and collects their answers.
#pragma once

#ifndef VELMORA_BUILDING_adsdk
#error "this folder is internal to velmora_adsdk: include platform/adsdk/ads_sdk.h instead"
#endif

#include <memory>
#include <vector>

#include "platform/adsdk/internal/network_job.h"
#include "platform/adsdk/internal/simulated_network.h"

namespace velmora {

class NetworkRunner {
public:
    virtual ~NetworkRunner() = default;
    // Main thread: asks for an answer to `job` (seq numbers rise by one per job).
    virtual void submit(NetworkJob job) = 0;
    // Main thread: every answer handed over since the last call, waiting first until the job
    // `throughSeq` and all before it are answered (0: no waiting).
    virtual std::vector<NetworkAnswer> collect(uint64_t throughSeq) = 0;
};

// The network on an SDK thread; destroying the runner stops the thread without waiting for
// the jobs still queued.
std::unique_ptr<NetworkRunner> makeSdkThreadRunner(SimulatedNetwork network);
// The network answering inside collect(), on the caller's thread.
std::unique_ptr<NetworkRunner> makeInlineRunner(SimulatedNetwork network);

}  // namespace velmora
