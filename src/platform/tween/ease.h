// Easing curves of the tween layer: each maps the linear progress of a tween (0 at its start,
// 1 at its end) to the eased progress. The back curves overshoot, so their results leave
// [0, 1] on the way; they still start at exactly 0 and end at exactly 1.
#pragma once

namespace velmora {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,  // the default of every tween that sets no ease
    InOutQuad,
    InBack,
    OutBack,
    InOutBack,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;

namespace detail {
// Overshoot of the back curves (about 10 % past the end), and its in-out variant.
inline constexpr float kBack = 1.70158f;
inline constexpr float kBackInOut = kBack * 1.525f;
}  // namespace detail

// The eased progress for a linear progress `t` in [0, 1] (Robert Penner's equations with start
// 0, end 1 and duration 1). Inline: the tween pass calls it once per tween per frame.
inline float applyEase(Ease ease, float t) {
    using detail::kBack;
    using detail::kBackInOut;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return t * (2.0f - t);
    case Ease::InOutQuad:
        if (t < 0.5f) return 2.0f * t * t;
        return 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case Ease::InBack:
        return t * t * ((kBack + 1.0f) * t - kBack);
    case Ease::OutBack: {
        const float u = t - 1.0f;
        return u * u * ((kBack + 1.0f) * u + kBack) + 1.0f;
    }
    case Ease::InOutBack: {
        const float u = 2.0f * t;
        if (u < 1.0f) return 0.5f * (u * u * ((kBackInOut + 1.0f) * u - kBackInOut));
        const float v = u - 2.0f;
        return 0.5f * (v * v * ((kBackInOut + 1.0f) * v + kBackInOut) + 2.0f);
    }
    }
    return t;
}

// The ease's name as scene files write it ("InBack"); "Unknown" for a value out of range.
const char* easeName(Ease ease);

}  // namespace velmora
