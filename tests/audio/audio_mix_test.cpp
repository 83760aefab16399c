// Mixing: the gain chain from source volume through mixer groups and the listener, stereo
// channels, the ways a source falls silent, the listener trace, the background pause and the
// fallback when no sound device opens.
#include <gtest/gtest.h>

#include <SDL.h>

#include <atomic>
#include <cmath>
#include <thread>

#include "audio_test_support.h"

namespace velmora::test {
namespace {

using AudioMixTest = AudioTest;

TEST_F(AudioMixTest, PlayingSourceMixesAudibleSamplesWithinFullScale) {
    std::string error;
    auto music = engine->assets().load<AudioClip>("builtin:music_level", error);
    ASSERT_TRUE(music) << error;
    AudioSource& s = makeSource("Music", AssetRef<AudioClip>(music), true);
    s.play();
    // Louder than full scale on purpose: the mix is clamped, never wraps or overflows.
    AudioSource& loud = makeSource("Loud", constantClip(1.0, {0.9f}));
    loud.play();
    loud.playOneShot(constantClip(1.0, {0.9f}));
    engine->frame(0.02);
    const std::vector<float> out = mix(4096);
    float lo = 0, hi = 0;
    for (float v : out) {
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_GE(lo, -1.0f);
    EXPECT_LE(hi, 1.0f);
    EXPECT_EQ(hi, 1.0f);

    loud.stop();
    engine->frame(0.02);
    const std::vector<float> alone = mix(4096);
    EXPECT_GT(peak(alone), 0.05f);
    EXPECT_LT(peak(alone), 1.0f);
}

TEST_F(AudioMixTest, SampleGainIsVolumeTimesGroupGainTimesListener) {
    std::string error;
    auto mixer = engine->assets().load<AudioMixer>("audio/Main.mixer.json", error);
    ASSERT_TRUE(mixer) << error;
    ASSERT_TRUE(mixer->setFloat("BG_Sound", -6.0f));
    AudioSource& s = makeSource("Sfx", constantClip(1.0, {0.5f, -0.25f}));  // stereo: left, right
    s.mixer = AssetRef<AudioMixer>(mixer);
    s.group = "Sounds";
    s.volume = 0.5f;
    sys().setListenerVolume(0.8f);
    s.play();
    engine->frame(0.02);
    const float gain = 0.5f * std::pow(10.0f, -6.0f / 20.0f) * 0.8f;
    std::vector<float> out = mix(64);
    EXPECT_NEAR(out[0], 0.5f * gain, 1e-5f);
    EXPECT_NEAR(out[1], -0.25f * gain, 1e-5f);

    // A mono clip sounds the same on both channels.
    s.clip = constantClip(1.0, {0.5f});
    s.play();
    engine->frame(0.02);
    out = mix(64);
    EXPECT_NEAR(out[0], 0.5f * gain, 1e-5f);
    EXPECT_NEAR(out[1], 0.5f * gain, 1e-5f);
}

TEST_F(AudioMixTest, EachVoiceKeepsItsPositionFromCallToCall) {
    // A ramp clip: sample i holds i / 1000, so a mixed sample tells the position it came from.
    std::vector<float> ramp(44100);
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i % 1000) / 1000.0f;
    AudioSource& s = makeSource("Ramp", AssetRef<AudioClip>(AudioClip::fromSamples(ramp, 1)));
    s.play();
    engine->frame(0.02);
    EXPECT_NEAR(mix(100)[0], 0.0f, 1e-6f);
    EXPECT_NEAR(mix(100)[0], 0.1f, 1e-6f);  // carries on at frame 100
    s.pitch = 2.0f;
    engine->frame(0.02);
    std::vector<float> out = mix(100);
    EXPECT_NEAR(out[0], 0.2f, 1e-6f);
    EXPECT_NEAR(out[2], 0.202f, 1e-6f);  // two clip frames per output frame
    s.pitch = 1.0f;
    s.play();  // a new start: from frame 0 again
    engine->frame(0.02);
    EXPECT_NEAR(mix(100)[0], 0.0f, 1e-6f);
    s.setTime(0.5f);  // frame 22050
    engine->frame(0.02);
    EXPECT_NEAR(mix(100)[0], 0.05f, 1e-6f);
}

TEST_F(AudioMixTest, EachWayOfSilencingASourceGivesAllZeros) {
    std::string error;
    auto mixer = engine->assets().load<AudioMixer>("audio/Main.mixer.json", error);
    ASSERT_TRUE(mixer) << error;
    struct Case {
        const char* what;
        std::function<void(AudioSource&)> silence, restore;
    } cases[] = {
        {"listener volume 0", [&](AudioSource&) { sys().setListenerVolume(0); }, [&](AudioSource&) { sys().setListenerVolume(1); }},
        {"mute", [](AudioSource& s) { s.mute = true; }, [](AudioSource& s) { s.mute = false; }},
        {"volume 0", [](AudioSource& s) { s.volume = 0; }, [](AudioSource& s) { s.volume = 1; }},
        {"group at -80 dB", [&](AudioSource&) { mixer->setFloat("Music", -80); }, [&](AudioSource&) { mixer->setFloat("Music", 0); }},
        {"master at -80 dB", [&](AudioSource&) { mixer->groups(); mixer->setGroupVolume(0, -80); }, [&](AudioSource&) { mixer->setGroupVolume(0, 0); }},
        {"paused source", [](AudioSource& s) { s.pause(); }, [](AudioSource& s) { s.unPause(); }},
        {"stopped source", [](AudioSource& s) { s.stop(); }, [](AudioSource& s) { s.play(); }},
        {"application in the background", [&](AudioSource&) { engine->app().setPaused(true); },
         [&](AudioSource&) { engine->app().setPaused(false); }},
    };
    AudioSource& s = makeSource("Music", constantClip(2.0), true);
    s.mixer = AssetRef<AudioMixer>(mixer);
    s.group = "Music";
    s.play();
    for (const Case& c : cases) {
        engine->frame(0.02);
        EXPECT_GT(peak(mix()), 0.0f) << c.what;
        c.silence(s);
        engine->frame(0.02);
        mix();  // a gain change glides over the first few milliseconds
        const std::vector<float> out = mix();
        EXPECT_EQ(peak(out), 0.0f) << c.what;
        c.restore(s);
    }
}

TEST_F(AudioMixTest, ListenerVolumeIsTracedOncePerChange) {
    for (float v : {0.5f, 0.5f, 1.0f, 2.0f, -1.0f, 0.0f, std::nanf(""), 0.25f}) sys().setListenerVolume(v);
    std::vector<float> traced;
    for (const Json& ev : events)
        if (ev["ev"] == "listener") traced.push_back(ev["value"].get<float>());
    // 2 clamps to 1 (no change), -1 to 0, NaN is ignored.
    EXPECT_EQ(traced, (std::vector<float>{0.5f, 1.0f, 0.0f, 0.25f}));
    EXPECT_EQ(sys().listenerVolume(), 0.25f);
}

TEST_F(AudioMixTest, BackgroundPauseHoldsPositionsAndResumeCarriesOn) {
    AudioSource& s = makeSource("Music", constantClip(1.0));
    s.play();
    engine->frame(0.1);
    engine->app().setPaused(true);
    EXPECT_EQ(peak(mix()), 0.0f);  // silent at once, before another frame
    for (int i = 0; i < 20; ++i) engine->frame(0.1);
    EXPECT_NEAR(s.time(), 0.1f, 1e-4f);
    EXPECT_TRUE(s.isPlaying());
    engine->app().setPaused(false);
    engine->frame(0.1);
    EXPECT_NEAR(s.time(), 0.2f, 1e-4f);
    EXPECT_GT(peak(mix()), 0.0f);
}

// An output that pulls from its own thread as fast as it can, as a device would.
class ThreadOutput final : public AudioOutput {
public:
    explicit ThreadOutput(std::atomic<bool>& outOfRange) : outOfRange_(outOfRange) {}
    ~ThreadOutput() override { stop(); }
    bool start(MixCallback mix, std::string&) override {
        running_ = true;
        thread_ = std::thread([this, mix] {
            std::vector<float> buf(2 * 256);
            while (running_) {
                mix(buf.data(), 256);
                for (float v : buf)
                    if (!(v >= -1.0f && v <= 1.0f)) outOfRange_ = true;
                ++pulls;
            }
        });
        return true;
    }
    void stop() override {
        running_ = false;
        if (thread_.joinable()) thread_.join();
    }
    bool running() const override { return thread_.joinable(); }
    const char* name() const override { return "test-thread"; }
    std::atomic<int> pulls{0};

private:
    std::atomic<bool>& outOfRange_;
    std::atomic<bool> running_{false};
    std::thread thread_;
};

TEST_F(AudioMixTest, OutputThreadMixesSafelyWhileTheGameChangesSources) {
    std::atomic<bool> outOfRange{false};
    auto output = std::make_unique<ThreadOutput>(outOfRange);
    ThreadOutput* raw = output.get();
    ASSERT_TRUE(sys().openOutput(std::move(output)));
    std::string error;
    auto click = engine->assets().load<AudioClip>("builtin:click", error);
    ASSERT_TRUE(click) << error;
    for (int frame = 0; frame < 300; ++frame) {
        AudioSource& s = makeSource("S" + std::to_string(frame), constantClip(0.05 + 0.01 * (frame % 7)), frame % 3 == 0);
        s.play();
        s.playOneShot(AssetRef<AudioClip>(click));
        if (frame % 5 == 0) s.pause();
        if (frame % 4 == 0) engine->destroy(s.object());
        sys().setListenerVolume(frame % 2 ? 1.0f : 0.5f);
        engine->frame(0.016);
    }
    // Give the output thread a few pulls of the final state before it stops.
    const int before = raw->pulls;
    while (raw->pulls < before + 3) std::this_thread::yield();
    sys().openOutput(makeSilentAudioOutput());
    EXPECT_FALSE(outOfRange);
}

TEST_F(AudioMixTest, NoSoundDeviceRunsSilentAndSaysSoOnce) {
    // An audio driver that does not exist: SDL cannot open any device.
    SDL_setenv("SDL_AUDIODRIVER", "velmora-no-such-driver", 1);
    EXPECT_FALSE(sys().openOutput(makeSdlAudioOutput()));
    EXPECT_FALSE(sys().openOutput(makeSdlAudioOutput()));
    SDL_setenv("SDL_AUDIODRIVER", "", 1);
    EXPECT_STREQ(sys().output().name(), "none");
    size_t warnings = 0;
    for (const LogLine& l : engine->log().lines())
        if (l.level == LogLevel::Warning && l.message.find("runs silent") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1u);

    // The game goes on: sources keep their state.
    AudioSource& s = makeSource("Music", constantClip(1.0));
    s.play();
    engine->frame(0.1);
    EXPECT_TRUE(s.isPlaying());
}

}  // namespace
}  // namespace velmora::test
