// The audio system: listener volume, background pause, the active sources and the output.
#include "platform/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"

namespace velmora {

// Keeps a list of the sources that need advancing and carries their voices to the output. update()
// advances them and publish() gathers their voices into a mixer snapshot, which the output's
// callback reads through mix(). Each listed source stores its own slot, which attaching, detaching
// and removal keep in step with the list. A silent output is started at construction, so there is
// an output to stop before another replaces it.
AudioSystem::AudioSystem(Engine& engine) : engine_(engine), output_(makeSilentAudioOutput()) {
    std::string unused;
    output_->start([this](float* out, int frames) { mix(out, frames); }, unused);
}

AudioSystem::~AudioSystem() {
    // The output's thread must be gone before the mixer it reads is destroyed.
    output_->stop();
}

void AudioSystem::setListenerVolume(float volume) {
    if (std::isnan(volume)) return;
    // Clamped before the comparison, so asking for 1.5 when the volume is already 1 emits no
    // event.
    volume = std::clamp(volume, 0.0f, 1.0f);
    if (volume == listenerVolume_) return;
    listenerVolume_ = volume;
    engine_.trace().emit("listener", {{"value", volume}});
}

void AudioSystem::setPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    // The mixer kept nothing while paused; restart every voice at the source's own position.
    if (!paused)
        for (auto& ref : active_)
            if (AudioSource* s = ref.get()) s->rekey(*this);
    // Frames may stop while the application is in the background: silence it now.
    publish();
}

bool AudioSystem::openOutput(std::unique_ptr<AudioOutput> output) {
    // The old output must stop before the new one starts, because mix() allows only one caller at
    // a time.
    output_->stop();
    std::string error;
    // A null output fails this test with `error` still empty, which is why the warning has its own
    // "no output" text.
    if (output && output->start([this](float* out, int frames) { mix(out, frames); }, error)) {
        output_ = std::move(output);
        return true;
    }
    if (!warnedSilent_) {
        warnedSilent_ = true;
        engine_.log().warning("audio: " + (error.empty() ? std::string("no output") : error) + "; the game runs silent");
    }
    output_ = makeSilentAudioOutput();
    output_->start([this](float* out, int frames) { mix(out, frames); }, error);
    return false;
}

void AudioSystem::update(float seconds) {
    if (!paused_ && seconds > 0) {
        for (size_t i = 0; i < active_.size();) {
            AudioSource* s = active_[i].get();
            if (s) s->advance(seconds);
            if (!s || !s->needsAdvance()) {
                // The last entry moves into slot i, so i is not increased: if A ends in the list
                // A, B, C, then C takes slot 0 and is advanced next.
                removeAt(i);
                // Without this the source would still look attached, and its next play would not
                // put it back in the list.
                if (s) s->activeSlot_ = -1;
                continue;
            }
            ++i;
        }
    }
    publish();
}

void AudioSystem::publish() {
    changed_ = false;
    MixSnapshot& snap = mixer_.back();
    // The back snapshot is refilled from nothing each time; while paused it is published empty,
    // which silences every voice.
    snap.voices.clear();
    if (!paused_)
        for (auto& ref : active_)
            if (AudioSource* s = ref.get()) s->collectVoices(snap.voices, listenerVolume_);
    mixer_.publish();
}

void AudioSystem::attach(AudioSource& source) {
    if (source.activeSlot_ >= 0) return;
    source.activeSlot_ = static_cast<int>(active_.size());
    active_.emplace_back(&source);
}

void AudioSystem::detach(AudioSource& source) {
    const int slot = source.activeSlot_;
    if (slot < 0) return;
    // Removes the entry only if the slot really holds this source, so a stale slot cannot evict
    // another one.
    if (static_cast<size_t>(slot) < active_.size() && active_[slot].get() == &source) removeAt(slot);
    source.activeSlot_ = -1;
}

// Fills the gap with the last entry instead of shifting, so order is not kept and only the moved
// source needs a new slot. The list must not be empty, and the caller resets the removed source's
// slot.
void AudioSystem::removeAt(size_t i) {
    const size_t last = active_.size() - 1;
    if (i != last) {
        active_[i] = active_[last];
        if (AudioSource* moved = active_[i].get()) moved->activeSlot_ = static_cast<int>(i);
    }
    active_.pop_back();
}

}  // namespace velmora
