// The audio system of one engine: the listener volume, pausing all sound while the
// application is in the background, the playing sources (advanced with unscaled frame time at
// FramePhase::Animation, so a headless run keeps every source's state without playing
// anything), and the output backend fed by the voice mixer.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/audio_output.h"
#include "platform/audio/voice_mixer.h"
#include "platform/core/handle.h"
#include "platform/core/subscription.h"

namespace velmora {

class AudioSource;
class Engine;

class AudioSystem {
public:
    // Owns the engine callbacks this system subscribes to.
    const Lifetime& lifetime() const { return lifetime_; }

    explicit AudioSystem(Engine& engine);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Global volume over every source, 0..1 (clamped; not-a-number is ignored). A change
    // emits the trace event "listener" with the new value.
    float listenerVolume() const { return listenerVolume_; }
    void setListenerVolume(float volume);

    // While paused (the application is in the background) no source advances and nothing is
    // heard; on resume every source carries on from where it was.
    bool paused() const { return paused_; }
    void setPaused(bool paused);

    // Starts `output`, replacing the current one. When it cannot start, the game runs silent
    // on the "none" backend and a warning says so (once per system); returns false then.
    bool openOutput(std::unique_ptr<AudioOutput> output);
    const AudioOutput& output() const { return *output_; }

    // One frame: advances the playing sources by `seconds` (unscaled) and publishes the voices
    // for mixing. Called at FramePhase::Animation.
    void update(float seconds);
    // Publishes the current voices to the mixer now.
    void publish();
    // Publishes if a source changed since the last publish; called at FramePhase::EndOfFrame so
    // that what the UI pass and deferred destruction did is heard this frame.
    void publishIfChanged() {
        if (changed_) publish();
    }

    // Fills `out` with `frames` interleaved stereo frames of what is playing, as of the last
    // publish. Called by the output's thread; with the "none" backend anyone (tests, tools)
    // may call it, but only ever one caller at a time.
    void mix(float* out, int frames) { mixer_.mix(out, frames); }

    // Sources being advanced this frame (playing, or with one-shots running).
    size_t activeSourceCount() const { return active_.size(); }

    // ---- used by AudioSource ------------------------------------------------------------
    void attach(AudioSource& source);
    void detach(AudioSource& source);
    // A key never handed out before: a voice with a new key starts afresh in the mixer.
    uint64_t newVoiceKey() { return ++lastKey_; }
    // A source's playback changed (play, stop, pause, a new position, ...).
    void markChanged() { changed_ = true; }
    Engine& engine() const { return engine_; }

private:
    void removeAt(size_t index);

    Engine& engine_;
    float listenerVolume_ = 1.0f;
    bool paused_ = false;
    bool warnedSilent_ = false;
    bool changed_ = false;
    uint64_t lastKey_ = 0;
    std::vector<Ref<AudioSource>> active_;
    VoiceMixer mixer_;
    std::unique_ptr<AudioOutput> output_;
    Lifetime lifetime_;  // last, so it ends first
};

}  // namespace velmora
