// Typed text.
#include "frontend/text_typer.h"

#include "frontend/typed_text.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/ui/text.h"

namespace velmora {

// Types objective_text into the Text on its own object. onStart launches TypeText, which finds the
// text, clears it and appends a character before each pause, so the first one shows without delay.
void TextTyper::describe(TypeBuilder<TextTyper>& t) {
    t.field("letterPause", &TextTyper::letterPause)
        .field("sound", &TextTyper::sound)
        .field("message", &TextTyper::message)
        .field("textComp", &TextTyper::textComp)
        .field("objective_text", &TextTyper::objective_text);
}

void TextTyper::onStart() {
    sound = getComponent<AudioSource>();
    startRoutine(TypeText());
}

Routine TextTyper::TypeText() {
    textComp = getComponent<Text>();
    message = objective_text;
    if (!textComp) {
        engine().log().warning("TextTyper on " + object().path() + ": no Text on its object");
        co_return;
    }
    textComp->text.clear();
    for (const std::string& c : typedCharacters(message)) {
        // Resolved again after each wait, because the Text can be destroyed meanwhile; the loop
        // then runs on without writing.
        if (Text* t = textComp.get()) t->text += c;
        co_await wait::seconds(letterPause);
    }
}

}  // namespace velmora
