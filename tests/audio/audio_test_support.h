// Shared set-up of the audio tests: an engine with the audio module installed (no device),
// the trace collected, and clips made in code with known samples.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_module.h"
#include "platform/core/engine.h"

namespace velmora::test {

class AudioTest : public ::testing::Test {
protected:
    AudioTest() {
        registerAudioTypes(registry);
        engine = std::make_unique<Engine>(registry);
        installAudio(*engine);
        engine->trace().setCallback([this](const Json& ev) { events.push_back(ev); });
    }

    AudioSystem& sys() { return audio(*engine); }

    // A clip of `seconds` holding `value` in every sample (channels interleaved as given).
    static AssetRef<AudioClip> constantClip(double seconds, std::vector<float> frame = {0.5f}) {
        const size_t frames = static_cast<size_t>(seconds * AudioClip::kSampleRate);
        std::vector<float> samples;
        for (size_t i = 0; i < frames; ++i) samples.insert(samples.end(), frame.begin(), frame.end());
        return AssetRef<AudioClip>(AudioClip::fromSamples(std::move(samples), static_cast<int>(frame.size())));
    }

    AudioSource& makeSource(const std::string& name, AssetRef<AudioClip> clip, bool loop = false) {
        auto* s = engine->world().createObject(name).addComponent<AudioSource>();
        s->clip = std::move(clip);
        s->loop = loop;
        return *s;
    }

    // Mixes `frames` stereo frames of what is playing now.
    std::vector<float> mix(int frames = 1024) {
        std::vector<float> out(2 * static_cast<size_t>(frames), 123.0f);
        sys().mix(out.data(), frames);
        return out;
    }

    // "path action" of each "audio" trace event, in order.
    std::vector<std::string> audioEvents() const {
        std::vector<std::string> out;
        for (const Json& ev : events)
            if (ev["ev"] == "audio") out.push_back(ev["path"].get<std::string>() + " " + ev["action"].get<std::string>());
        return out;
    }

    static float peak(const std::vector<float>& x) {
        float m = 0;
        for (float v : x) m = std::max(m, std::abs(v));
        return m;
    }

    TypeRegistry registry;
    std::unique_ptr<Engine> engine;
    std::vector<Json> events;
};

}  // namespace velmora::test
