// The simulated ad network's decisions: whether a load fills, which units fail to load or to
// show, what a finished video earns. Pure and deterministic: the same jobs in the same order
// give the same answers (the fill share draws from a generator seeded by --seed).
#pragma once

#ifndef VELMORA_BUILDING_adsdk
#error "this folder is internal to velmora_adsdk: include platform/adsdk/ads_sdk.h instead"
#endif

#include <random>

#include "platform/adsdk/ad_network_settings.h"
#include "platform/adsdk/internal/network_job.h"

namespace velmora {

class SimulatedNetwork {
public:
    SimulatedNetwork(AdNetworkSettings settings, uint64_t seed) : settings_(std::move(settings)), random_(seed) {}
    NetworkAnswer answer(const NetworkJob& job);

private:
    AdNetworkSettings settings_;
    std::mt19937_64 random_;
};

}  // namespace velmora
