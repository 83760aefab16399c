// What the renderer draws of the UI: a flat list of rounded rectangles, sprites and texts in
// screen pixels (origin bottom-left), in draw order. The host fills it each frame from the UI
// module's visit of the visible elements (a UiSource), so the renderer needs no widget types.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace velmora {

class Engine;

enum class UiDrawKind { Rect, Text };

// Where text sits inside its rect.
enum class UiTextAlign { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

struct UiDrawCommand {
    UiDrawKind kind = UiDrawKind::Rect;
    Vec2 min{0, 0};  // screen pixels, origin bottom-left
    Vec2 max{0, 0};
    Color color;     // effective colour, the alpha of every enclosing group applied
    // Rect: a rounded rectangle (radius in pixels), textured by `sprite` (a texture path under the
    // asset root) when given.
    float cornerRadius = 0;
    std::string sprite;
    // A soft shadow under the rect, offset downwards: its opacity 0..1 and blur in pixels.
    float shadowOpacity = 0;
    float shadowBlur = 8;
    // Text: UTF-8, wrapped at word boundaries to the rect's width when `wrap`, '\n' breaks lines.
    std::string text;
    float fontSize = 32;  // pixels
    bool bold = false;
    bool wrap = true;
    UiTextAlign align = UiTextAlign::Center;
    // An outline around the glyphs (width in pixels, 0 for none).
    float outlineWidth = 0;
    Color outlineColor{0, 0, 0, 1};
};

// Appends the frame's UI items in draw order.
using UiSource = std::function<void(Engine&, std::vector<UiDrawCommand>&)>;

}  // namespace velmora
