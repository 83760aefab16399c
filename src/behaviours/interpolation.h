// The standard interpolations the scene behaviours share: clamped linear interpolation of numbers
// and colours, ping-pong, smooth-step, move-towards and the shortest-way interpolation of angles.
#pragma once

#include <algorithm>
#include <cmath>

#include "platform/core/math.h"

namespace velmora::interp {

inline float clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }

// a + (b − a) × t, with t clamped to 0..1.
inline float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
inline Vec3 lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * clamp01(t); }
inline Color lerp(const Color& a, const Color& b, float t) {
    t = clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Rises from 0 to `length` as t goes from 0 to `length`, falls back to 0 by 2 × `length`, repeats.
inline float pingPong(float t, float length) {
    if (length <= 0) return 0;
    const float m = std::fmod(std::fabs(t), 2 * length);
    return m <= length ? m : 2 * length - m;
}

// a + (b − a) × (3t² − 2t³), with t clamped to 0..1.
inline float smoothStep(float a, float b, float t) {
    t = clamp01(t);
    return a + (b - a) * (t * t * (3 - 2 * t));
}

// Steps `current` toward `target` by at most `maxDelta`, never past it.
inline float moveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

// Interpolates from angle a toward b (degrees) the shorter way round, t clamped to 0..1.
inline float lerpAngle(float a, float b, float t) {
    float delta = std::fmod(b - a, 360.0f);
    if (delta < 0) delta += 360.0f;
    if (delta > 180.0f) delta -= 360.0f;
    return a + delta * clamp01(t);
}

// The named colours of the behaviours.
inline constexpr Color kRed{1, 0, 0, 1};
inline constexpr Color kYellow{1, 0.9215686f, 0.0156863f, 1};
inline constexpr Color kGreen{0, 1, 0, 1};
inline constexpr Color kBlack{0, 0, 0, 1};
inline constexpr Color kWhite{1, 1, 1, 1};

}  // namespace velmora::interp
