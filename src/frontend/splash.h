// The splash screen: types a short loading message into a UI text one letter at a time, with a
// click for every letter, and loads the main menu a fixed time after it starts, whether or not
// the typing has finished.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/type_registry.h"

namespace velmora {

class AudioSource;
class Text;

class Splash : public Component {
public:
    // The message typed: 24 characters on three lines, the leading space included.
    static constexpr const char* kMessage = " LOADING\nPLEASE WAIT\n...";

    float letterPause = 0.1f;  // scaled seconds between letters
    Ref<AudioSource> sound;    // the letter click; replaced on start by the object's own source
    Ref<Text> textComp;        // where the message is typed
    float SceneTime = 3.0f;    // scaled seconds from start until "MainMenu" is loaded

    static void describe(TypeBuilder<Splash>& t);

    void onStart() override;

private:
    Routine SceneToLoad();
    Routine TypeText();

    std::string objective_text;
    std::string message;
};

}  // namespace velmora
