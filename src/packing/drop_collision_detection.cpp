// Gift placement.
#include "packing/drop_collision_detection.h"

#include "packing/effects_container.h"
#include "packing/gift_drag_and_drop.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/tween/tween_system.h"

namespace velmora {

void DropCollisionDetection::describe(TypeBuilder<DropCollisionDetection>& t) {
    t.field("IsOnce", &DropCollisionDetection::IsOnce).op("GettingFalse", &DropCollisionDetection::GettingFalse);
}

void DropCollisionDetection::onTriggerEnter(Collider& other) {
    if (!other.object().compareTag("Drop") || IsOnce) return;
    GameobjectDragAndDrop* pointer = GameobjectDragAndDrop::instance;
    if (!pointer) return;
    pointer->startRoutine(pointer->Behaviour());
    TweenSystem& tw = tweens(engine());
    if (pointer->target) tw.jump(pointer->target, other.object().transform().position(), 0.5f, 1, 0.5f).ease(Ease::Linear);
    if (auto* a = getComponent<Animator>()) a->setEnabled(false);
    if (pointer->target) tw.scaleLocal(pointer->target, {0.25f, 0.25f, 0.25f}, 1.0f).ease(Ease::InOutBack);
    IsOnce = true;
    schedule("GettingFalse", 1.0f);
    pointer->IsDropped = true;
    if (EffectsContainer::instance)
        if (SceneObject* box = engine().world().findWithTag("Box"))
            EffectsContainer::instance->DroppedFx(box->transform().position(), Quat(1, 0, 0, 0));
}

void DropCollisionDetection::GettingFalse() { IsOnce = false; }

}  // namespace velmora
