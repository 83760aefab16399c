// What the renderer needs to draw the UI: every visible image and text in draw order, with its
// screen rect and final colour. Nothing here draws; the render module walks this each frame.
#pragma once

#include <functional>
#include <string_view>

#include "platform/core/math.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_layout.h"

namespace velmora {

class Engine;
class SceneObject;
class UiDrawable;

struct UiDrawItem {
    enum class Kind { Image, Text };
    Kind kind = Kind::Image;
    const SceneObject* object = nullptr;
    const UiDrawable* source = nullptr;  // the Image or Text component
    int canvasSortOrder = 0;

    UiRect rect;           // screen pixels, origin bottom-left
    Vec2 scale{1, 1};      // screen pixels per reference pixel here (canvas scale x localScales)
    // The element's own colour times its button's state tint (images), with alpha multiplied by
    // every canvas group above it.
    Color color;

    // Images.
    std::string_view sprite;  // texture asset path; empty for a plain colour
    float cornerRadius = 0;   // screen pixels

    // Texts.
    std::string_view text;
    float fontSize = 0;       // screen pixels
    TextAlignment alignment = TextAlignment::MiddleCenter;
    bool bold = false;
};

// Calls `fn` for every visible UI element, back to front: canvases by sortOrder (lowest first;
// equal orders in the order they were enabled), inside a canvas depth first, each object's
// images and texts in component order before its children, earlier siblings before later
// ones. Visible means: on an enabled canvas, the object active, the component enabled and the
// final alpha above zero. Does nothing before installUi. The items' views live until the UI
// changes; copy what must outlast the call.
void forEachUiDrawItem(Engine& engine, const std::function<void(const UiDrawItem&)>& fn);

}  // namespace velmora
