// Where UI elements sit on the screen. A canvas covers the whole screen and scales its
// reference size (720x1280 by default) to it; each RectTransform is placed inside its parent's
// rect by anchors, pivot, position and size, then scaled about its pivot by the object's
// localScale. All results are screen pixels with the origin bottom-left.
#pragma once

#include <optional>

#include "platform/core/math.h"

namespace velmora {

class Canvas;
class SceneObject;

// An axis-aligned rectangle in screen pixels (min is the lower-left corner).
struct UiRect {
    Vec2 min{0, 0};
    Vec2 max{0, 0};

    Vec2 size() const { return max - min; }
    Vec2 center() const { return (min + max) * 0.5f; }
    // Edges count as inside, so a point on a shared border goes to the element on top.
    bool contains(const Vec2& p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

// An element's rect and how many screen pixels one reference pixel spans there (the canvas
// scale factor times the localScales of the element and its ancestors, per axis).
struct UiFrame {
    UiRect rect;
    Vec2 scale{1, 1};
};

// The frame of a canvas: the whole screen at the canvas's scale factor.
UiFrame canvasFrame(const Canvas& canvas);

// The frame of `child` inside its parent's frame. An object without a RectTransform takes its
// parent's frame unchanged.
UiFrame childFrame(const UiFrame& parent, const SceneObject& child);

// The canvas whose UI tree holds `object`: the nearest Canvas component at or above it (enabled
// or not), or null when the object is not part of any UI.
Canvas* owningCanvas(const SceneObject& object);

// The object's frame now, computed down from its canvas; nullopt when it is not a UI element.
// Works for inactive objects too (it is pure layout).
std::optional<UiFrame> uiFrameOf(const SceneObject& object);

}  // namespace velmora
