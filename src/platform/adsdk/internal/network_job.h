// What the main thread asks of the simulated network (a job) and what the network answers: the
// events of one ad object, due at a real time the main thread fixed when it asked, so that the
// order of delivery never depends on how fast the SDK thread was.
#pragma once

#ifndef VELMORA_BUILDING_adsdk
#error "this folder is internal to velmora_adsdk: include platform/adsdk/ads_sdk.h instead"
#endif

#include <cstdint>
#include <string>
#include <vector>

#include "platform/adsdk/ads_sdk.h"

namespace velmora {

struct NetworkJob {
    enum class Kind { Initialize, Load, Show, VideoEnded, Close } kind = Kind::Initialize;
    uint64_t seq = 0;
    AdFormat format = AdFormat::Banner;
    std::string unit;
    bool reachable = true;  // Load: the reachability when the load was asked for
    bool ready = true;      // Show: an ad was loaded and not yet shown
};

struct NetworkAnswer {
    struct Event {
        AdEventKind kind;
        std::string message;
    };
    uint64_t seq = 0;
    bool initialized = false;  // the answer to Initialize
    std::vector<Event> events;
};

}  // namespace velmora
