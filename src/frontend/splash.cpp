// The splash screen.
#include "frontend/splash.h"

#include "frontend/typed_text.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/ui/text.h"

namespace velmora {

// Runs two independent routines from onStart, one typing the message and one loading the menu, and
// neither waits for the other. With the defaults the last of the 24 characters appears after about
// 0.2 + 23 * 0.1 = 2.5 s, inside the 3 s of SceneTime.
void Splash::describe(TypeBuilder<Splash>& t) {
    t.field("objective_text", &Splash::objective_text)
        .field("letterPause", &Splash::letterPause)
        .field("sound", &Splash::sound)
        .field("textComp", &Splash::textComp)
        .field("message", &Splash::message)
        .field("SceneTime", &Splash::SceneTime);
}

void Splash::onStart() {
    // Both routines wait in scaled time, so a zero scale still in force here would stall them.
    engine().time().setTimeScale(1.0f);
    sound = getComponent<AudioSource>();
    // Replaces whatever text the scene set in this field.
    objective_text = kMessage;
    startRoutine(SceneToLoad());
    startRoutine(TypeText());
}

Routine Splash::SceneToLoad() {
    co_await wait::seconds(SceneTime);
    engine().scenes().load("MainMenu");
}

Routine Splash::TypeText() {
    co_await wait::seconds(0.2);
    message = objective_text;
    if (!textComp) {
        engine().log().warning("Splash on " + object().path() + ": no text to type into");
        co_return;
    }
    textComp->text.clear();
    for (const std::string& c : typedCharacters(message)) {
        // Appends to what the text holds now, so a change made meanwhile by anything else stays.
        if (Text* t = textComp.get()) t->text += c;
        if (sound) sound->play();
        co_await wait::seconds(letterPause);
    }
}

}  // namespace velmora
