// An enemy that the walking character defeats by touching it: the first collider tagged
// "Player" to enter its trigger makes `puff` (optional) where it stands and destroys its object.
#pragma once

#include "platform/core/asset.h"
#include "platform/core/component.h"
#include "platform/core/type_registry.h"

namespace velmora {

class Prefab;

class SquashOnTouch : public Component {
public:
    AssetRef<Prefab> puff;
    bool squashed = false;

    static void describe(TypeBuilder<SquashOnTouch>& t);
    void onTriggerEnter(Collider& other) override;
};

}  // namespace velmora
