// Gift bookkeeping.
#include "packing/drag_ables.h"

#include "packing/effects_container.h"
#include "packing/sequence_handler.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"

namespace velmora {

DragAbles* DragAbles::instance = nullptr;

void DragAbles::describe(TypeBuilder<DragAbles>& t) {
    t.field("DragObjects", &DragAbles::DragObjects)
        .field("DropObjects", &DragAbles::DropObjects)
        .field("Drags", &DragAbles::Drags)
        .field("Drops", &DragAbles::Drops)
        .field("DropSound", &DragAbles::DropSound)
        .field("DragMaterial", &DragAbles::DragMaterial)
        .field("ObjectCount", &DragAbles::ObjectCount)
        .op("Pick_Drag_Drop", &DragAbles::Pick_Drag_Drop)
        .op("OnFlapping", &DragAbles::OnFlapping);
}

int DragAbles::giftCount() const { return Drags ? static_cast<int>(Drags->childCount()) : 0; }

void DragAbles::onStart() {
    instance = this;
    Drags = Ref<SceneObject>(object().find("Drags"));
    Drops = Ref<SceneObject>(object().find("Drops"));
    DragObjects.assign(Drags ? Drags->childCount() : 0, {});
    DropObjects.assign(Drops ? Drops->childCount() : 0, {});
    for (int i = 0; i < giftCount(); ++i) {
        DragObjects[i] = Ref<SceneObject>(Drags->child(i));
        if (i < static_cast<int>(DropObjects.size())) DropObjects[i] = Ref<SceneObject>(Drops->child(i));
    }
}

void DragAbles::onDestroy() {
    if (instance == this) instance = nullptr;
}

static void setAnimator(SceneObject& o, bool on) {
    if (auto* a = o.getComponent<Animator>()) a->setEnabled(on);
}

void DragAbles::Pick_Drag_Drop() {
    ObjectCount += 1;
    if (DropSound) DropSound->play();
    const int gifts = static_cast<int>(DragObjects.size());
    auto spot = [&](int i) -> SceneObject* { return i < static_cast<int>(DropObjects.size()) ? DropObjects[i].get() : nullptr; };
    if (ObjectCount <= gifts) {
        const int placed = ObjectCount - 1;
        if (SceneObject* gift = DragObjects[placed].get()) {
            gift->setTag("Dropped");
            if (auto* box = gift->getComponent<BoxCollider>()) box->setEnabled(false);
            setAnimator(*gift, false);
            gift->setLayer(0);
        }
        if (SceneObject* s = spot(placed)) s->setTag("Untagged");
    }
    if (ObjectCount < gifts) {
        if (SceneObject* next = DragObjects[ObjectCount].get()) {
            next->setTag("DragDrop");
            if (auto* r = next->getComponent<MeshRenderer>(); r && DragMaterial) {
                if (r->materials.empty()) r->materials.push_back(DragMaterial);
                else r->materials[0] = DragMaterial;
            }
            setAnimator(*next, true);
        }
        if (SceneObject* s = spot(ObjectCount)) {
            if (EffectsContainer::instance) EffectsContainer::instance->DroppedFx(s->transform().position(), Quat(1, 0, 0, 0));
            s->setTag("Drop");
        }
    }
    if (ObjectCount == gifts) schedule("OnFlapping", 2.0f);
}

void DragAbles::OnFlapping() {
    if (SequenceHandler::instance) SequenceHandler::instance->OnFlapping();
}

}  // namespace velmora
