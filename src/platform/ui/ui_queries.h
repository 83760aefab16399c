// What the rest of the engine asks of the UI without knowing its widgets: where an element
// sits on the screen, and which components are controls that a pointer can operate.
#pragma once

#include <optional>

#include "platform/core/math.h"
#include "platform/ui/ui_layout.h"

namespace velmora {

class SceneObject;
class Component;

// The centre of the object's UI rect in screen pixels (origin bottom-left), or nullopt when the
// object is not a UI element.
std::optional<Vec2> uiScreenPoint(const SceneObject& object);

// Where a pointer reaches the object, in screen pixels: its rect, grown about its centre to
// 48 dp of height when it carries a control (see docs/ui.md); nullopt when it is not a UI element.
std::optional<UiRect> uiTouchRectOf(const SceneObject& object);

// True for a control (button, toggle, slider, event trigger) that is active, enabled and
// interactable now (its own flag and every canvas group above it).
bool isInteractableControl(const Component& component);

// True when a control was found at the given screen point (the topmost element there is a control
// or inside one); used to keep taps on UI from also reaching the 3D scene.
bool isPointerOverUI(const SceneObject& anyObjectInWorld, const Vec2& screenPoint);

}  // namespace velmora
