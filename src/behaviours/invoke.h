// Plays the audio source on its own object over and over: first 5 scaled seconds after it starts,
// then every 15, by a repeating scheduled call of Sound(), for as long as it lives.
#pragma once

#include "platform/core/component.h"
#include "platform/core/type_registry.h"

namespace velmora {

class Invoke : public Component {
public:
    static constexpr float kFirst = 5.0f;    // scaled seconds
    static constexpr float kRepeat = 15.0f;  // scaled seconds

    static void describe(TypeBuilder<Invoke>& t) { t.op("Sound", &Invoke::Sound); }
    void onStart() override;
    // Plays the audio source of this component's object.
    void Sound();
};

}  // namespace velmora
