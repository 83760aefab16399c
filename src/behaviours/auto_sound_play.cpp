// The two-sound player.
#include "behaviours/auto_sound_play.h"

#include "platform/audio/audio_source.h"

namespace velmora {

void AutoSoundPlay::describe(TypeBuilder<AutoSoundPlay>& t) {
    t.field("Clip1", &AutoSoundPlay::Clip1).field("clip2", &AutoSoundPlay::clip2);
}

void AutoSoundPlay::onStart() { startRoutine(PlaySounds()); }

Routine AutoSoundPlay::PlaySounds() {
    // The scene is expected to wire both sources; an empty one is skipped rather than crashing.
    if (AudioSource* a = Clip1.get()) a->play();
    co_await wait::seconds(kGap);
    if (AudioSource* b = clip2.get()) b->play();
}

}  // namespace velmora
