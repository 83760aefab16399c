// Audio sources: playback state on the main thread and the voices they hand to the mixer.
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"

namespace velmora {

namespace {

// A non-looping voice stays in the mixer's snapshot this long after the main thread's clock
// says it ended, so output latency never cuts its last samples; the mixer ends it itself.
constexpr float kTailSeconds = 0.1f;
constexpr float kMaxPitch = 3.0f;

float clampUnit(float v) { return v > 0 ? std::min(v, 1.0f) : 0.0f; }  // NaN -> 0

}  // namespace

void AudioSource::describe(TypeBuilder<AudioSource>& t) {
    t.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop)
        .field("playOnCreate", &AudioSource::playOnCreate)
        .field("mute", &AudioSource::mute)
        .field("mixer", &AudioSource::mixer)
        .field("group", &AudioSource::group)
        // Playback state, listed for inspection; values given in a description are dropped on creation.
        .field("isPlaying", &AudioSource::isPlaying_)
        .field("time", &AudioSource::time_)
        .op("Play", &AudioSource::play)
        .op("Stop", &AudioSource::stop)
        .op("Pause", &AudioSource::pause)
        .op("UnPause", &AudioSource::unPause)
        .op("PlayOneShot", ArgKind::String, [](AudioSource& s, const OpArg& arg) {
            const std::string& path = std::get<std::string>(arg);
            std::string error;
            auto c = s.engine().assets().load<AudioClip>(path, error);
            if (!c) {
                s.engine().log().error("PlayOneShot on " + s.object().path() + ": " + error);
                return;
            }
            s.playOneShot(AssetRef<AudioClip>(c));
        });
}

void AudioSource::trace(const char* action, const char* flag) {
    Trace& tr = engine().trace();
    // Leaves before the object path and the JSON are built, so calls cost little while tracing is
    // off.
    if (!tr.enabled()) return;
    Json fields{{"path", object().path()}, {"action", action}};
    if (flag) fields[flag] = true;
    tr.emit("audio", std::move(fields));
}

void AudioSource::play() {
    trace("play");
    // Read before the flags are cleared, because it decides below whether held one-shots need new
    // keys.
    const bool wasPaused = paused_;
    paused_ = mainHeld_ = false;
    time_ = 0.0f;
    isPlaying_ = clip && isActiveAndEnabled();
    if (AudioSystem* sys = engine().system<AudioSystem>()) {
        // Held one-shots carry on from where they were; running ones keep their voices.
        if (wasPaused) rekey(*sys);
        // Needed on every play: under the old key the mixer would carry on with the running voice
        // instead of starting again from 0.
        voiceKey_ = sys->newVoiceKey();
        voiceStart_ = 0.0f;
    }
    syncAttachment();
}

void AudioSource::stop() {
    trace("stop");
    // The reset comes first so that syncAttachment() finds nothing left to advance and detaches
    // the source.
    resetPlayback();
    syncAttachment();
}

void AudioSource::pause() {
    trace("pause");
    if (paused_ || (!isPlaying_ && oneShots_.empty())) return;
    paused_ = true;
    // Remembers whether the clip itself was running. If only one-shots were, unPause() must not
    // start the clip.
    mainHeld_ = isPlaying_;
    isPlaying_ = false;
    syncAttachment();
}

void AudioSource::unPause() {
    trace("play", "resume");
    if (!paused_) return;
    paused_ = false;
    isPlaying_ = mainHeld_ && clip && isActiveAndEnabled();
    mainHeld_ = false;
    // The voices were left out of the mixer's snapshot during the pause, so they get new keys that
    // start at the held positions.
    if (AudioSystem* sys = engine().system<AudioSystem>()) rekey(*sys);
    syncAttachment();
}

void AudioSource::playOneShot(const AssetRef<AudioClip>& oneShot, float volumeScale) {
    trace("play", "oneShot");
    if (!oneShot || !isActiveAndEnabled()) return;
    // The oldest one-shot is at the front. Tails of ended clips sit in the same list and count
    // towards the limit.
    if (oneShots_.size() >= static_cast<size_t>(kMaxOneShots)) oneShots_.erase(oneShots_.begin());
    AudioSystem* sys = engine().system<AudioSystem>();
    // On a paused source the one-shot is only queued; it starts when unPause() or play() gives it
    // a fresh key.
    oneShots_.push_back({oneShot, volumeScale, 0.0f, sys ? sys->newVoiceKey() : 0, 0.0f});
    syncAttachment();
}

void AudioSource::setTime(float seconds) {
    if (!std::isfinite(seconds)) return;
    const float length = clip ? static_cast<float>(clip->length()) : 0.0f;
    // With no clip the length is 0, so the position becomes 0 whatever was asked for.
    time_ = std::clamp(seconds, 0.0f, length);
    AudioSystem* sys = engine().system<AudioSystem>();
    // A playing voice needs a new key to jump to the new position. On a paused source only time_
    // moves, and unPause() picks it up through rekey().
    if (isPlaying_ && sys) {
        voiceKey_ = sys->newVoiceKey();
        voiceStart_ = time_;
        sys->markChanged();
    }
}

void AudioSource::onCreate() {
    // Playback state read from a description (a scene file, a copy of a live source) does not
    // carry over: a new source is stopped until something plays it.
    resetPlayback();
}

void AudioSource::onEnable() {
    if (playOnCreate) play();
}

void AudioSource::onDisable() {
    resetPlayback();
    syncAttachment();
}

void AudioSource::onDestroy() {
    resetPlayback();
    syncAttachment();
}

// Clears state only. The source stays in the system's active list until syncAttachment() or the
// system's update() takes it out.
void AudioSource::resetPlayback() {
    isPlaying_ = paused_ = mainHeld_ = false;
    time_ = 0.0f;
    oneShots_.clear();
}

void AudioSource::syncAttachment() {
    AudioSystem* sys = engine().system<AudioSystem>();
    if (!sys) return;
    // Marked even when the attachment stays as it is, since a restart of a playing source must
    // also reach the mixer by the end of the frame.
    sys->markChanged();
    if (needsAdvance() && activeSlot_ < 0) sys->attach(*this);
    else if (!needsAdvance() && activeSlot_ >= 0) sys->detach(*this);
}

// Zero, negative and NaN pitches all give 0, which holds the position still.
float AudioSource::clampedPitch() const { return pitch > 0 ? std::min(pitch, kMaxPitch) : 0.0f; }

void AudioSource::advance(float seconds) {
    if (paused_) return;
    // Time is counted in seconds of the clip: at pitch 2, a frame of 0.016 s moves it by 0.032 s.
    // One-shots share this step.
    const float step = seconds * clampedPitch();
    if (isPlaying_) {
        const float length = clip ? static_cast<float>(clip->length()) : 0.0f;
        time_ += step;
        // Covers a clip that was cleared while playing and one without samples, whose zero length
        // would make the fmod below yield NaN. One-shots are dropped as well.
        if (length <= 0.0f) {
            resetPlayback();
        } else if (time_ >= length) {
            if (loop) {
                // Handles a step longer than the clip: with a length of 2 s, a time of 4.5 becomes
                // 0.5. The key stays, so the mixer's own looping is not restarted.
                time_ = std::fmod(time_, length);
            } else {
                // Ended: the mixer finishes the clip as a tail under the same key.
                if (oneShots_.size() >= static_cast<size_t>(kMaxOneShots)) oneShots_.erase(oneShots_.begin());
                // The tail starts at the clip's length and is advanced below in this same call.
                // For a 2 s clip and steps of 0.016 s it reaches 2.016 now and is dropped on the
                // seventh step, at 2.112, past the limit of 2.1.
                oneShots_.push_back({clip, 1.0f, length, voiceKey_, voiceStart_});
                isPlaying_ = false;
                time_ = 0.0f;
            }
        }
    }
    for (OneShot& s : oneShots_) s.time += step;
    std::erase_if(oneShots_, [](const OneShot& s) { return s.time >= static_cast<float>(s.clip->length()) + kTailSeconds; });
}

float AudioSource::outputGain() {
    if (mute) return 0.0f;
    float gain = clampUnit(volume);
    if (mixer) {
        // The group is looked up again only when the mixer or the name differs from the last
        // lookup, so an unknown name is warned about once per change and not on every publish.
        if (mixer.get() != resolvedMixer_ || group != resolvedGroup_) {
            resolvedMixer_ = mixer.get();
            resolvedGroup_ = group;
            groupIndex_ = group.empty() ? 0 : mixer->findGroup(group);
            if (groupIndex_ < 0) {
                engine().log().warning("audio source " + object().path() + ": mixer \"" + mixer->path + "\" has no group \"" +
                                       group + "\"; it plays through the mixer's root group");
                groupIndex_ = 0;
            }
        }
        // The gain itself is not cached, so a changed group volume shows at the next publish.
        gain *= mixer->effectiveGain(groupIndex_);
    }
    return gain;
}

// Muted voices are still handed over, with a gain of 0, so they keep their place in the clip.
void AudioSource::collectVoices(std::vector<VoiceDesc>& out, float listenerVolume) {
    if (paused_) return;
    const float gain = outputGain() * listenerVolume;
    const float rate = clampedPitch();
    const double fps = AudioClip::kSampleRate;
    // The start is the position at which the key was given, not the current one, in frames: 1.5 s
    // is 66150. It stays the same from publish to publish while the key does.
    if (isPlaying_ && clip) out.push_back({voiceKey_, clip.shared(), gain, rate, loop, voiceStart_ * fps});
    for (const OneShot& s : oneShots_)
        out.push_back({s.key, s.clip.shared(), gain * clampUnit(s.volumeScale), rate, false, s.keyTime * fps});
}

// Key and start position have to change together; a new key with an old start would jump back to
// where the previous key began.
void AudioSource::rekey(AudioSystem& system) {
    voiceKey_ = system.newVoiceKey();
    voiceStart_ = time_;
    for (OneShot& s : oneShots_) {
        s.key = system.newVoiceKey();
        s.keyTime = s.time;
    }
}

}  // namespace velmora
