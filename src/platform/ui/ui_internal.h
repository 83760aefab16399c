// Internals shared by the event system, the draw visitor and the queries: canvas-group state
// down the tree, finding controls, and walking canvases in draw or hit order. Not part of the
// module's interface.
#pragma once

#include <vector>

#include "platform/ui/ui_layout.h"

namespace velmora {

class Canvas;
class Component;
class SceneObject;
class UiControl;

namespace ui_detail {

// The combined effect of the canvas groups on a path.
struct GroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

// `s` with the enabled canvas groups on `o` itself applied.
GroupState applyGroups(const SceneObject& o, GroupState s);
// The groups on every ancestor of `o` (not `o` itself), up to the world root.
GroupState groupsAbove(const SceneObject& o);

// The control interface of a component, or null when it is none or is disabled.
UiControl* enabledControl(Component& c);
// The nearest object at or above `from` (up to and including `stopAt`, or to the root when
// stopAt is null) that carries an enabled control; null when there is none.
SceneObject* controlObjectAt(SceneObject& from, const SceneObject* stopAt);

// The enabled canvases of the UI system, lowest sortOrder first (draw order); canvases with the
// same sortOrder keep the order in which they were enabled.
std::vector<Canvas*> canvasesInDrawOrder(const std::vector<Canvas*>& canvases);

// The least touch height of a control, in reference pixels: 48 dp, a dp being 2 reference pixels
// (a 720-pixel-wide reference screen is 360 dp wide).
inline constexpr float kMinTouchHeight = 96;
// Where a pointer reaches `o`: its rect, grown about its centre to kMinTouchHeight (times the
// canvas scale) when `o` carries a control and is shorter. An empty rect stays empty.
UiRect touchRect(const SceneObject& o, const UiRect& rect, float canvasScale);

// The topmost object under `p` with an enabled raycast-target image or text, searching
// canvases from the highest sortOrder and, inside each, later siblings and children first.
SceneObject* hitTest(const std::vector<Canvas*>& drawOrder, const Vec2& p);

}  // namespace ui_detail
}  // namespace velmora
