// The visible tape of one seam segment: while its segment is being taped it stretches from the
// point where the segment began to the roll, so the player sees the tape laid behind the roll.
// It sits beside the roll, not under it, so that it stays where it was laid when the roll lifts.
#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/type_registry.h"

namespace velmora {

class TapeController;

class TapeStrip : public Component {
public:
    Ref<TapeController> controller;
    int index = 0;        // the segment (TapeNum) this strip belongs to
    float width = 0.12f;  // world units across the seam
    float lift = 0.0f;    // how far the strip sits under the roll's centre (world units)

    static void describe(TypeBuilder<TapeStrip>& t);
    void onEnable() override;
    void onLateUpdate() override;

private:
    bool started_ = false;
    Vec3 start_{0};  // where the segment began, in the parent's space
};

}  // namespace velmora
