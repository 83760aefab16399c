// Engine time: the global time scale, scaled and unscaled frame time, the game clock, real time
// since start, the frame count and the target frame rate. Advanced once per frame by the engine.
#pragma once

#include <cstdint>
#include <functional>

namespace velmora {

class Time {
public:
    static constexpr float kFixedStep = 0.02f;       // seconds of scaled time per physics step
    static constexpr float kMaxScaledFrame = 1.0f / 3.0f;  // cap on one frame's scaled time

    // Scale applied to frame time; 0 freezes scaled clocks, routines waiting in scaled time and
    // scheduled calls. Changes are reported to the listener (the trace).
    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale);

    // Scaled seconds of this frame (the fixed step while physics-step hooks run).
    float deltaTime() const { return inFixedStep_ ? kFixedStep : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    // Game clock: the sum of scaled frame times (seconds).
    double time() const { return time_; }
    // Sum of unscaled frame times (seconds).
    double unscaledTime() const { return unscaledTime_; }
    // Real seconds since start; in the headless and offscreen hosts the sum of the fixed steps.
    double realtimeSinceStartup() const { return realtime_; }
    uint64_t frameCount() const { return frameCount_; }
    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    // Called by the engine at the start of a frame with the unscaled seconds since the last one.
    void beginFrame(double unscaledSeconds, double realNow);
    void setInFixedStep(bool v) { inFixedStep_ = v; }

    std::function<void(float)> onTimeScaleChanged;

private:
    float timeScale_ = 1.0f;
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    double realtime_ = 0.0;
    uint64_t frameCount_ = 0;
    int targetFrameRate_ = -1;
    bool inFixedStep_ = false;
};

}  // namespace velmora
