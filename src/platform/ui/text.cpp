// Text registration.
#include "platform/ui/text.h"

namespace velmora {

// Pairs the text's fields with string names on the type builder; color and raycastTarget are
// inherited from UiDrawable.
void Text::describe(TypeBuilder<Text>& t) {
    t.field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("color", &Text::color)
        .field("alignment", &Text::alignment)
        .field("bold", &Text::bold)
        .field("raycastTarget", &Text::raycastTarget);
}

}  // namespace velmora
