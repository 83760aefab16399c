// Types a message into the UI text of its own scene object, one character every letterPause
// seconds, once, from its start. The message is the objective_text set in the scene; an empty
// one only clears the text.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/type_registry.h"

namespace velmora {

class AudioSource;
class Text;

class TextTyper : public Component {
public:
    float letterPause = 0.1f;  // scaled seconds between characters
    Ref<AudioSource> sound;    // the object's own audio source, taken on start; nothing is played

    static void describe(TypeBuilder<TextTyper>& t);

    void onStart() override;

private:
    Routine TypeText();

    std::string message;
    Ref<Text> textComp;
    std::string objective_text;
};

}  // namespace velmora
