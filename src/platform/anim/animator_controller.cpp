// Key sampling and name look-ups of the animator controller.
#include "platform/anim/animator_controller.h"

#include <algorithm>

namespace velmora {

Vec4 AnimationTrack::sample(float time) const {
    if (keys.empty()) return Vec4(0);
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // First key strictly after `time`; the one before it starts the segment.
    auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const TrackKey& k) { return t < k.time; });
    auto prev = next - 1;
    if (interpolation == KeyInterpolation::Step) return prev->value;
    const float span = next->time - prev->time;
    const float f = span > 0 ? (time - prev->time) / span : 1.0f;
    return prev->value + (next->value - prev->value) * f;
}

int AnimatorLayer::findState(std::string_view n) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return static_cast<int>(i);
    return -1;
}

int AnimatorController::findParameter(std::string_view n) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == n) return static_cast<int>(i);
    return -1;
}

}  // namespace velmora
