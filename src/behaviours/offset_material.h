// A scrolling texture (a conveyor belt): every physics step the main texture offset of its mesh's
// first material moves on by a fixed 0.00025 along u.
#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/type_registry.h"

namespace velmora {

class MeshRenderer;

class OffsetMaterial : public Component {
public:
    static constexpr float kStep = 0.00025f;  // texture widths per physics step

    static void describe(TypeBuilder<OffsetMaterial>& t) { t.field("ofset", &OffsetMaterial::ofset); }
    void onStart() override;
    void onPhysicsStep() override;

private:
    Ref<MeshRenderer> mesh_;
    float ofset = 0;
};

}  // namespace velmora
