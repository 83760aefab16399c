// Audio clips.
#include "platform/audio/audio_clip.h"

namespace velmora {

// Builds clips from ready samples or from a generator kept for the first access. Both factories
// refuse any channel count but 1 or 2, so frames() can divide by the count of a clip they return.
std::shared_ptr<AudioClip> AudioClip::fromSamples(std::vector<float> samples, int channels) {
    if (channels != 1 && channels != 2) return nullptr;
    if (samples.size() % static_cast<size_t>(channels) != 0) return nullptr;
    auto clip = std::make_shared<AudioClip>();
    clip->channels_ = channels;
    clip->samples_ = std::move(samples);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::deferred(int channels, std::function<std::vector<float>()> make) {
    if ((channels != 1 && channels != 2) || !make) return nullptr;
    auto clip = std::make_shared<AudioClip>();
    clip->channels_ = channels;
    // A non-empty make_ is what sends samples() through the once-only generation; clips from
    // fromSamples leave it empty and skip that step.
    clip->make_ = std::move(make);
    return clip;
}

}  // namespace velmora
