// The gift stage's bookkeeping: the gifts and their spots in placing order, the count of placed
// gifts, and what changes when one is placed (tags, colliders, the next gift's look and spot).
#pragma once

#include <vector>

#include "platform/core/asset.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/type_registry.h"

namespace velmora {

class AudioSource;
class Material;

class DragAbles : public Component {
public:
    static DragAbles* instance;

    std::vector<Ref<SceneObject>> DragObjects;  // the gifts, built on start
    std::vector<Ref<SceneObject>> DropObjects;  // the spots, index for index
    Ref<SceneObject> Drags;
    Ref<SceneObject> Drops;
    Ref<AudioSource> DropSound;
    AssetRef<Material> DragMaterial;
    int ObjectCount = 0;

    static void describe(TypeBuilder<DragAbles>& t);
    void onStart() override;
    void onDestroy() override;

    void Pick_Drag_Drop();
    void OnFlapping();

private:
    int giftCount() const;
};

}  // namespace velmora
