// Dragging gifts.
#include "packing/gift_drag_and_drop.h"

#include "packing/drag_ables.h"
#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/physics/physics_system.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/ui_system.h"

namespace velmora {

GameobjectDragAndDrop* GameobjectDragAndDrop::instance = nullptr;

void GameobjectDragAndDrop::describe(TypeBuilder<GameobjectDragAndDrop>& t) {
    t.field("target", &GameobjectDragAndDrop::target)
        .field("isMouseDrag", &GameobjectDragAndDrop::isMouseDrag)
        .field("screenPosition", &GameobjectDragAndDrop::screenPosition)
        .field("offset", &GameobjectDragAndDrop::offset)
        .field("IsPlaced", &GameobjectDragAndDrop::IsPlaced)
        .field("StartingPos", &GameobjectDragAndDrop::StartingPos)
        .field("IsDropped", &GameobjectDragAndDrop::IsDropped)
        .op("Pick_Drop_Behave", &GameobjectDragAndDrop::Pick_Drop_Behave);
}

void GameobjectDragAndDrop::onStart() { instance = this; }

void GameobjectDragAndDrop::onDestroy() {
    if (instance == this) instance = nullptr;
}

SceneObject* GameobjectDragAndDrop::ReturnClickedObject(RaycastHit& hit) {
    Camera* cam = Camera::main(engine().world());
    if (!cam) return nullptr;
    const Ray ray = cam->screenPointToRay(engine().input().pointerPosition());
    if (!physics(engine()).raycast(ray, kMaxRayDistance, kDefaultRaycastLayers, &hit)) return nullptr;
    return hit.object && hit.object->compareTag("DragDrop") ? hit.object : nullptr;
}

void GameobjectDragAndDrop::onUpdate() {
    if (IsPlaced) return;
    Input& input = engine().input();
    Camera* cam = Camera::main(engine().world());
    if (!cam) return;
    const Vec2 pointer = input.pointerPosition();
    if (input.pointerWentDown()) {
        RaycastHit hit;
        // A panel over the game (pause, settings, a popup) takes the press, as it does for
        // buttons and puzzle pieces: no gift is picked through it.
        const UiSystem* ui = engine().system<UiSystem>();
        const bool overUi = ui && ui->hitTest(pointer);
        target = Ref<SceneObject>(overUi ? nullptr : ReturnClickedObject(hit));
        if (target) {
            isMouseDrag = true;
            // A new pick clears the last placement's mark, so this gift hops back if let go.
            IsDropped = false;
            StartingPos = target->transform().position();
            screenPosition = cam->worldToScreenPoint(StartingPos);
            offset = StartingPos - cam->screenToWorldPoint({pointer.x, pointer.y, screenPosition.z});
        }
    }
    if (input.pointerWentUp()) {
        if (target && !IsDropped)
            tweens(engine()).jump(target, StartingPos, 0.5f, 1, 0.5f).ease(Ease::Linear);
        isMouseDrag = false;
    } else if (isMouseDrag && target) {
        target->transform().setPosition(cam->screenToWorldPoint({pointer.x, pointer.y, screenPosition.z}) + offset);
    }
}

Routine GameobjectDragAndDrop::Behaviour() {
    if (DragAbles::instance) DragAbles::instance->Pick_Drag_Drop();
    isMouseDrag = false;
    IsPlaced = true;
    co_await wait::seconds(1);
    IsPlaced = false;
}

void GameobjectDragAndDrop::Pick_Drop_Behave() { startRoutine(Behaviour()); }

}  // namespace velmora
