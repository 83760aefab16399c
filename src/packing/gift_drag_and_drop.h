// The pointer of the gift stage: picks the current gift with a ray from the main camera, drags
// it in the plane parallel to the screen at the depth it was picked, and sends it back to where
// it was picked up when it is let go away from its spot. After a placement input freezes for 1 s.
#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/type_registry.h"

namespace velmora {

struct RaycastHit;

class GameobjectDragAndDrop : public Component {
public:
    static GameobjectDragAndDrop* instance;

    Ref<SceneObject> target;
    bool isMouseDrag = false;
    Vec3 screenPosition{0};
    Vec3 offset{0};
    bool IsPlaced = false;
    Vec3 StartingPos{0};
    bool IsDropped = false;

    static void describe(TypeBuilder<GameobjectDragAndDrop>& t);
    void onStart() override;
    void onUpdate() override;
    void onDestroy() override;

    // The gift under the pointer when the nearest collider there is tagged "DragDrop", else null.
    SceneObject* ReturnClickedObject(RaycastHit& hit);
    // The placement routine: the bookkeeping at once, then a one-second input freeze.
    Routine Behaviour();
    void Pick_Drop_Behave();
};

}  // namespace velmora
