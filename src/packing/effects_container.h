// The level's two effects: the drop effect, a template object made at each gift placement, and
// the confetti object shown when the level is won.
#pragma once

#include "platform/core/asset.h"
#include "platform/core/asset_store.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/type_registry.h"

namespace velmora {

class EffectsContainer : public Component {
public:
    static EffectsContainer* instance;

    AssetRef<Prefab> DropedEffect;
    Ref<SceneObject> ConfettiEffect;

    static void describe(TypeBuilder<EffectsContainer>& t) {
        t.field("DropedEffect", &EffectsContainer::DropedEffect).field("ConfettiEffect", &EffectsContainer::ConfettiEffect);
    }
    void onStart() override { instance = this; }
    void onDestroy() override {
        if (instance == this) instance = nullptr;
    }
    // Makes a drop effect at a world position and rotation; the game does not remove it.
    void DroppedFx(const Vec3& position, const Quat& rotation);
};

}  // namespace velmora
