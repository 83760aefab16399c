// Plays one sound as soon as it starts and a second one 5 scaled seconds later, by a timed
// routine; an object destroyed or deactivated before then never plays the second.
#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/type_registry.h"

namespace velmora {

class AudioSource;

class AutoSoundPlay : public Component {
public:
    static constexpr float kGap = 5.0f;  // scaled seconds between the two sounds

    static void describe(TypeBuilder<AutoSoundPlay>& t);
    void onStart() override;

private:
    Routine PlaySounds();

    Ref<AudioSource> Clip1;  // set in the scene
    Ref<AudioSource> clip2;
};

}  // namespace velmora
