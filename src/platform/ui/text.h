// A line or block of text laid out inside the element's rect. Texts let pointer events through
// by default (raycastTarget false), so a label does not hide the button it sits on.
#pragma once

#include <string>

#include "platform/core/type_registry.h"
#include "platform/ui/ui_drawable.h"

namespace velmora {

// Where text sits inside its rect.
enum class TextAlignment {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

class Text : public UiDrawable {
public:
    Text() { raycastTarget = false; }

    std::string text;
    float fontSize = 32;  // reference pixels
    TextAlignment alignment = TextAlignment::MiddleCenter;
    bool bold = false;

    static void describe(TypeBuilder<Text>& t);
};

}  // namespace velmora
