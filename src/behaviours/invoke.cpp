// The repeating sound.
#include "behaviours/invoke.h"

#include "platform/audio/audio_source.h"
#include "platform/core/scene_object.h"

namespace velmora {

// Schedules Sound under its registered operation name; each call looks up the audio source afresh
// and does nothing without one.
void Invoke::onStart() { scheduleRepeating("Sound", kFirst, kRepeat); }

void Invoke::Sound() {
    if (AudioSource* s = getComponent<AudioSource>()) s->play();
}

}  // namespace velmora
