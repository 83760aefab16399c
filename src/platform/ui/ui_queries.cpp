// The UI queries other modules use without knowing the widgets.
#include "platform/ui/ui_queries.h"

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_control.h"
#include "platform/ui/ui_internal.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_system.h"

namespace velmora {

// Answers placement and control questions by combining the layout walk, the group state and the UI
// system's hit test. Only isPointerOverUI needs the UI system; the others compute their answer
// from the object and its ancestors on each call.
std::optional<Vec2> uiScreenPoint(const SceneObject& object) {
    const auto frame = uiFrameOf(object);
    if (!frame) return std::nullopt;
    return frame->rect.center();
}

std::optional<UiRect> uiTouchRectOf(const SceneObject& object) {
    const auto frame = uiFrameOf(object);
    const Canvas* canvas = owningCanvas(object);
    if (!frame || !canvas) return std::nullopt;
    // Takes the canvas scale, as hitTest does, so this rect matches the one used for real hits.
    return ui_detail::touchRect(object, frame->rect, canvasFrame(*canvas).scale.y);
}

bool isInteractableControl(const Component& component) {
    const auto* control = dynamic_cast<const UiControl*>(&component);
    if (!control || !component.isActiveAndEnabled() || component.destroyQueued() || !control->interactableSelf())
        return false;
    const SceneObject& o = component.object();
    return ui_detail::applyGroups(o, ui_detail::groupsAbove(o)).interactable;
}

bool isPointerOverUI(const SceneObject& anyObjectInWorld, const Vec2& screenPoint) {
    const UiSystem* ui = anyObjectInWorld.engine().system<UiSystem>();
    if (!ui) return false;
    SceneObject* hit = ui->hitTest(screenPoint);
    if (!hit) return false;
    Canvas* canvas = owningCanvas(*hit);
    // A hit alone is not enough: a background image with no enabled control at or above it, up to
    // its canvas, gives false.
    return ui_detail::controlObjectAt(*hit, canvas ? &canvas->object() : nullptr) != nullptr;
}

}  // namespace velmora
