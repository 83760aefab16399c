// Engine time.
#include "platform/core/time.h"

#include <algorithm>

namespace velmora {

// Keeps the time scale at zero or above and advances the scaled and unscaled clocks.
void Time::setTimeScale(float scale) {
    if (scale < 0) scale = 0;
    if (scale == timeScale_) return;
    timeScale_ = scale;
    if (onTimeScaleChanged) onTimeScaleChanged(scale);
}

void Time::beginFrame(double unscaledSeconds, double realNow) {
    unscaledSeconds = std::max(0.0, unscaledSeconds);
    unscaledDeltaTime_ = static_cast<float>(unscaledSeconds);
    // The cap comes after scaling: 0.5 s at scale 1 adds a third of a second to time_.
    deltaTime_ = std::min(kMaxScaledFrame, static_cast<float>(unscaledSeconds) * timeScale_);
    time_ += deltaTime_;
    unscaledTime_ += unscaledSeconds;
    realtime_ = realNow;
    ++frameCount_;
}

}  // namespace velmora
