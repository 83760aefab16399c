// The one seeded random generator of the game (--seed), so runs can be repeated.
#pragma once

#include <cstdint>
#include <random>

namespace velmora {

class Random {
public:
    explicit Random(uint64_t seed = 0) : gen_(seed) {}
    void reseed(uint64_t seed) { gen_.seed(seed); }
    // An int in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int range(int minInclusive, int maxExclusive) {
        if (maxExclusive <= minInclusive) return minInclusive;
        return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(gen_);
    }
    // A float in [minInclusive, maxInclusive].
    float range(float minInclusive, float maxInclusive) {
        if (maxInclusive <= minInclusive) return minInclusive;
        return std::uniform_real_distribution<float>(minInclusive, maxInclusive)(gen_);
    }
    // A float in [0, 1].
    float value() { return range(0.0f, 1.0f); }

private:
    std::mt19937_64 gen_;
};

}  // namespace velmora
