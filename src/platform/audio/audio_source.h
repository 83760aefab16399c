// An audio source: a component that plays one clip (volume, pitch, loop, mute) through a
// mixer group, plus overlapping one-shots. Every play, stop and pause call emits the trace
// event "audio" with the object's path and the action. A source sounds only while it is
// active and enabled; disabling it stops it.
#pragma once

#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/voice_mixer.h"
#include "platform/core/asset.h"
#include "platform/core/component.h"
#include "platform/core/type_registry.h"

namespace velmora {

class AudioSystem;

class AudioSource : public Component {
public:
    static constexpr int kMaxOneShots = 8;  // a further one-shot replaces the oldest

    static void describe(TypeBuilder<AudioSource>& t);

    AssetRef<AudioClip> clip;
    float volume = 1.0f;        // 0..1 (clamped when mixed)
    float pitch = 1.0f;         // playback rate, 0..3 (clamped); 1 is the clip's own speed
    bool loop = false;
    bool playOnCreate = false;  // play each time the source becomes active and enabled
    bool mute = false;          // silent, but keeps playing and advancing
    // Output: a group of a mixer, by group name; an empty group is the mixer's root. With no
    // mixer the source goes straight to the listener.
    AssetRef<AudioMixer> mixer;
    std::string group;

    // Plays the clip from its start (also when playing or paused). Nothing sounds without a
    // clip or while the source is not active and enabled.
    void play();
    // Stops the clip and the one-shots and rewinds to 0.
    void stop();
    // Holds the clip and the one-shots where they are.
    void pause();
    // Carries on after pause() (traced as "play" with "resume": true); nothing if not paused.
    void unPause();
    // Plays `clip` once over whatever this source plays, at volume * volumeScale, through the
    // same output. Does not change isPlaying().
    void playOneShot(const AssetRef<AudioClip>& oneShot, float volumeScale = 1.0f);

    // The clip is playing (false while paused, and once a non-looping clip has ended).
    bool isPlaying() const { return isPlaying_; }
    bool isPaused() const { return paused_; }
    // Playback position in seconds of the clip.
    float time() const { return time_; }
    // Moves the playback position (clamped to the clip).
    void setTime(float seconds);

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class AudioSystem;

    struct OneShot {
        AssetRef<AudioClip> clip;
        float volumeScale = 1.0f;
        float time = 0.0f;  // seconds
        uint64_t key = 0;
        float keyTime = 0.0f;  // position when `key` was given
    };

    // Advances by `seconds` of unscaled time; a non-looping clip that reaches its end stops.
    void advance(float seconds);
    // Playing, or running one-shots, and not paused.
    bool needsAdvance() const { return !paused_ && (isPlaying_ || !oneShots_.empty()); }
    // Appends this source's voices with their final gains.
    void collectVoices(std::vector<VoiceDesc>& out, float listenerVolume);
    // Gives every voice a new key so the mixer restarts them at the current positions.
    void rekey(AudioSystem& system);
    // Emits "audio" with the path and `action`, and `flag`: true when given.
    void trace(const char* action, const char* flag = nullptr);
    void syncAttachment();
    float outputGain();
    float clampedPitch() const;
    void resetPlayback();

    bool isPlaying_ = false;
    bool paused_ = false;
    bool mainHeld_ = false;  // the clip was playing when paused
    float time_ = 0.0f;
    uint64_t voiceKey_ = 0;
    float voiceStart_ = 0.0f;
    std::vector<OneShot> oneShots_;
    // The mixer group resolved from (mixer, group), redone when either changes.
    const AudioMixer* resolvedMixer_ = nullptr;
    std::string resolvedGroup_;
    int groupIndex_ = 0;
    int activeSlot_ = -1;  // index in AudioSystem's active list, -1 when not there
};

}  // namespace velmora
