// A sound held in memory: float samples at 44100 Hz, mono or interleaved stereo. Clips are
// assets shared by audio sources; the built-in ones are synthesised by the sound bank.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/core/asset.h"

namespace velmora {

class AudioClip : public Asset {
public:
    static constexpr int kSampleRate = 44100;  // frames per second of every clip and of the output

    // A clip of `channels` (1 or 2) interleaved channels; null when the channel count is not 1
    // or 2 or the sample count is not a whole number of frames.
    static std::shared_ptr<AudioClip> fromSamples(std::vector<float> samples, int channels);
    // A clip whose samples are made by `make` the first time anything asks for them (the sound
    // bank's: a scene pays only for the sounds it plays). Safe from any thread.
    static std::shared_ptr<AudioClip> deferred(int channels, std::function<std::vector<float>()> make);

    int channels() const { return channels_; }
    const std::vector<float>& samples() const {
        ensureMade();
        return samples_;
    }
    // Frames (one sample per channel) in the clip.
    size_t frames() const { return samples().size() / static_cast<size_t>(channels_); }
    // Length in seconds.
    double length() const { return static_cast<double>(frames()) / kSampleRate; }

private:
    void ensureMade() const {
        if (make_) std::call_once(made_, [this] { samples_ = make_(); });
    }

    int channels_ = 1;
    mutable std::vector<float> samples_;
    std::function<std::vector<float>()> make_;
    mutable std::once_flag made_;
};

}  // namespace velmora
